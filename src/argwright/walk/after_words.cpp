/*
 * Runs the checks on one command level that depend on which arguments have a value: it fills slots
 * from environment variables, then tests conflicts, requirements and groups. Both passes take the
 * level's command from `Walked`, write or read its slots in `Matches`, and stop at the first
 * error. `read_environment` has to come before `check_relations` for a value from a variable to
 * count there. A default counts as not given in either pass.
 */
#include "argwright/walk/after_words.hpp"

#include <cstdint>

#include "argwright/tables/arg_openings.hpp"
#include "argwright/tables/table_origin.hpp"
#include "argwright/walk/value_words.hpp"

namespace argwright::detail {
namespace {

// Calls `visit` with the position of each argument of `cmd` that reads a
// variable or names a relation, until one returns an error: the openings
// list them, so a command with many arguments and few such ones visits
// only those.
template <class Visit>
std::optional<Error> for_each_after_rule(const Command& cmd, Visit visit) {
  // The listed positions are used only when the table serves this very argument list; otherwise a
  // scan of the arguments finds the same kind of entries.
  if (serves(cmd.argument_table(), cmd.arguments)) {
    for (const std::uint16_t a : cmd.argument_table()->after_rules)
      if (auto error = visit(std::size_t{a})) return error;
    return std::nullopt;
  }
  for (std::size_t a = 0; a < cmd.arguments.size(); ++a)
    if (has_after_rules(cmd.arguments[a]))
      if (auto error = visit(a)) return error;
  return std::nullopt;
}

// Whether the argument `id` of the command at `level` was given, on the
// command line or by its variable; the slot when it was.
const ArgMatch* given(const Walked& w, Matches& out, std::size_t level, std::string_view id) {
  const Command& cmd = *w.commands[level];
  for (std::size_t a = 0; a < cmd.arguments.size(); ++a) {
    if (cmd.arguments[a].id != id) continue;
    const ArgMatch& slot = out.slot_at(level, a);
    // A slot holding a default yields null, just as an unknown id does, so callers that need to
    // tell them apart also look the id up with `arg_named`.
    return slot.source == Source::kCommandLine || slot.source == Source::kEnvironment ? &slot : nullptr;
  }
  return nullptr;
}

}  // namespace

std::optional<Error> read_environment(const Walked& w, Matches& out, const Environment& env, std::size_t level) {
  const Command& cmd = *w.commands[level];
  return for_each_after_rule(cmd, [&](std::size_t a) -> std::optional<Error> {
    const Arg& arg = cmd.arguments[a];
    if (arg.env_var.empty() || arg.kind != ArgKind::kSingle) return std::nullopt;
    ArgMatch& slot = out.slot_at(level, a);
    // The command line wins, and the variable is not even read, so a malformed one causes no error
    // here.
    if (slot.source == Source::kCommandLine) return std::nullopt;
    const auto value = env.get(arg.env_var);
    if (!value) return std::nullopt;
    if (!accepts(arg, *value)) return invalid_variable(w, level, arg, *value);
    // Word 0 is what `ArgMatch::word` holds when no word gave the value.
    store(slot, arg, *value, 0);
    slot.source = Source::kEnvironment;
    return std::nullopt;
  });
}

std::optional<Error> check_relations(const Walked& w, Matches& out, std::size_t level) {
  const Command& cmd = *w.commands[level];
  auto related = [&](std::size_t a) -> std::optional<Error> {
    const Arg& arg = cmd.arguments[a];
    const ArgMatch& slot = out.slot_at(level, a);
    if (slot.source != Source::kCommandLine && slot.source != Source::kEnvironment) return std::nullopt;
    // One side declaring the conflict is enough, since each given argument checks its own list.
    for (const std::string_view other_id : arg.conflict_ids) {
      const ArgMatch* other = given(w, out, level, other_id);
      const Arg* other_arg = arg_named(cmd, other_id);
      if (other != nullptr && other_arg != nullptr) return conflict(w, level, arg, slot, *other_arg, *other);
    }
    for (const std::string_view needed_id : arg.required_ids) {
      const Arg* needed = arg_named(cmd, needed_id);
      if (needed != nullptr && given(w, out, level, needed_id) == nullptr)
        return requirement(w, level, arg, slot, *needed);
    }
    return std::nullopt;
  };
  // Errors from single arguments are reported ahead of group errors.
  if (auto error = for_each_after_rule(cmd, related)) return error;
  for (const ArgGroup& group : cmd.groups) {
    const Arg* first = nullptr;
    const ArgMatch* first_slot = nullptr;
    for (const std::string_view id : group.ids) {
      const ArgMatch* slot = given(w, out, level, id);
      const Arg* arg = arg_named(cmd, id);
      if (slot == nullptr || arg == nullptr) continue;
      if (first == nullptr) {
        first = arg;
        // With ids a, b, c and both b and c given, b becomes `first` and c is reported against it,
        // whatever their order on the command line. An at-least-one group lets both pass.
        first_slot = slot;
      } else if (group.rule != ArgGroup::Rule::kAtLeastOne) {
        return conflict(w, level, *arg, *slot, *first, *first_slot);
      }
    }
    if (first == nullptr && group.rule != ArgGroup::Rule::kAtMostOne) return group_missing(w, level, group);
  }
  return std::nullopt;
}

}  // namespace argwright::detail
