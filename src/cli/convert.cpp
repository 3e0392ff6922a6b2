#include "cli/convert.hpp"

#include <cstdint>
#include <limits>
#include <utility>

#include "cli/bound.hpp"
#include "cmdline/command.hpp"

namespace cli {
namespace {

using cmdline::ArgMatch;
using cmdline::ErrorKind;
using cmdline::MatchesView;
using cmdline::Source;
using cmdline::ValueType;

ConversionError missing(std::string_view id) {
  return {ErrorKind::RequiredValueMissing, "the following required argument was not provided: " + std::string(id)};
}

template <class Variant, class Target>
std::optional<ConversionError> read_alternative(MatchesView parent, Target& out);

// The value of the argument declared at `index` with id `id`. The parser
// opens one slot per argument in declaration order, so in matches it made
// (they carry the selected index) the slot at `index` is the one; matches
// built by hand may hold their slots in another order, and are searched by
// id.
const ArgMatch* searched(MatchesView matches, const ArgMatch* m, std::string_view id) noexcept {
  return m == nullptr || !cmdline::same_name(m->id, id) ? matches.find(id) : m;
}

inline const ArgMatch* value_of(MatchesView matches, bool by_index, std::size_t index, std::string_view id) noexcept {
  const ArgMatch* m = matches.slot(index);
  if (!by_index) [[unlikely]]
    m = searched(matches, m, id);
  return m != nullptr && m->source != Source::kAbsent ? m : nullptr;
}

// One reader per field type. Each returns false and sets `error` when a value
// that must be there is not.
struct FieldReader {
  MatchesView matches;
  bool by_index;
  std::optional<ConversionError>& error;

  bool read(std::size_t i, std::string_view id, std::string& field) const {
    const ArgMatch* m = value_of(matches, by_index, i, id);
    if (m == nullptr || m->type != ValueType::kText || m->is_list) return fail(id);
    field.append(m->text);  // the field is new and empty; appending is the shortest path into it
    return true;
  }
  bool read(std::size_t i, std::string_view id, bool& field) const {
    const ArgMatch* m = value_of(matches, by_index, i, id);
    if (m == nullptr || m->type != ValueType::kFlag) return fail(id);
    field = m->flag;
    return true;
  }
  bool read(std::size_t i, std::string_view id, std::uint64_t& field) const {
    const ArgMatch* m = number(i, id);
    if (m == nullptr) return fail(id);
    field = m->number;
    return true;
  }
  bool read(std::size_t i, std::string_view id, std::uint32_t& field) const {
    // A value out of the field's range is not a value of this field's type.
    const ArgMatch* m = number(i, id);
    if (m == nullptr || m->number > std::numeric_limits<std::uint32_t>::max()) return fail(id);
    field = static_cast<std::uint32_t>(m->number);
    return true;
  }
  bool read(std::size_t i, std::string_view id, std::optional<std::string>& field) const {
    const ArgMatch* m = value_of(matches, by_index, i, id);
    if (m != nullptr && m->type == ValueType::kText && !m->is_list) field.emplace(m->text);
    return true;
  }
  bool read(std::size_t i, std::string_view id, std::optional<std::uint64_t>& field) const {
    if (const ArgMatch* m = number(i, id)) field = m->number;
    return true;
  }
  bool read(std::size_t i, std::string_view id, std::optional<std::filesystem::path>& field) const {
    const ArgMatch* m = value_of(matches, by_index, i, id);
    if (m != nullptr && m->type == ValueType::kPath) field.emplace(std::string(m->text));
    return true;
  }
  bool read(std::size_t i, std::string_view id, std::vector<std::string>& field) const {
    const ArgMatch* m = value_of(matches, by_index, i, id);
    if (m == nullptr || !m->is_list || m->list_begin == m->list_end) return true;
    const cmdline::ArgList words = matches.words();
    field.reserve(m->list_end - m->list_begin);
    for (std::size_t w = m->list_begin; w < m->list_end; ++w) field.emplace_back(words[w]);
    return true;
  }
  bool read(std::size_t, std::string_view, LiveCommands& field) const {
    error = read_alternative<LiveCommands>(matches, field);
    return !error;
  }

  const ArgMatch* number(std::size_t i, std::string_view id) const {
    const ArgMatch* m = value_of(matches, by_index, i, id);
    return m != nullptr && (m->type == ValueType::kU64 || m->type == ValueType::kU32) ? m : nullptr;
  }
  bool fail(std::string_view id) const {
    error = missing(id);
    return false;
  }
};

// The id of argument K of alternative I, or nothing for the field that holds
// the selected sub-command.
template <class Variant, std::size_t I, std::size_t K>
constexpr std::string_view argument_id() {
  constexpr const cmdline::Command& cmd = kCommandOf<Variant, I>;
  if constexpr (K < cmd.arguments.size())
    return cmd.arguments[K].id;
  else
    return {};
}

// Reads alternative I's fields into `record`, each from the slot at its
// declaration index.
template <class Variant, std::size_t I, class Record, auto... Members, std::size_t... K>
void read_each(const FieldReader& reader, Record& record, Fields<Members...>, std::index_sequence<K...>) {
  (void)(reader.read(K, argument_id<Variant, I, K>(), record.*Members) && ... && true);
}

template <class Variant, std::size_t I, class Record>
void read_fields(const FieldReader& reader, Record& record) {
  constexpr auto bound = fields_of<Record>();
  read_each<Variant, I>(reader, record, bound, std::make_index_sequence<bound.size>{});
}

// The alternative selected under `parent`: by the index the parser kept, or,
// for matches built by hand, by the selected name (a name, never an alias).
template <class Variant>
std::size_t selected_alternative(MatchesView selected) noexcept {
  const std::size_t index = selected.index();
  const auto table = kTable<Variant>;
  if (index < table.size()) return index;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (cmdline::same_name(table[i].name, selected.name())) return i;
  return cmdline::kUnknownIndex;
}

// Alternative I built in `out`, a variant or an optional one, in place.
template <std::size_t I, class Variant>
auto& emplace(Variant& out) {
  return out.template emplace<I>();
}
template <std::size_t I, class Variant>
auto& emplace(std::optional<Variant>& out) {
  return *std::get_if<I>(&out.emplace(std::in_place_index<I>));
}

// Builds alternative `index`, matched as `selected`, straight in `out`:
// building the record in place saves moving it through the layers.
template <class Variant, class Target>
std::optional<ConversionError> read_selected(MatchesView selected, std::size_t index, Target& out) {
  std::optional<ConversionError> error;
  const FieldReader reader{selected, selected.index() != cmdline::kUnknownIndex, error};
  using Read = void (*)(const FieldReader&, Target&);
  static constexpr auto kReaders = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<Read, sizeof...(I)>{+[](const FieldReader& r, Target& target) {
      read_fields<Variant, I>(r, emplace<I>(target));
    }...};
  }(std::make_index_sequence<std::variant_size_v<typename Variant::variant>>{});
  kReaders[index](reader, out);
  return error;
}

template <class Variant, class Target>
std::optional<ConversionError> read_alternative(MatchesView parent, Target& out) {
  const std::optional<MatchesView> selected = parent.subcommand();
  if (!selected) return ConversionError{ErrorKind::CommandRequired, "a subcommand is required but one was not provided"};
  const std::size_t index = selected_alternative<Variant>(*selected);
  if (index == cmdline::kUnknownIndex)
    return ConversionError{ErrorKind::CommandNotRecognized,
                           "the subcommand '" + std::string(selected->name()) + "' wasn't recognized"};
  return read_selected<Variant>(*selected, index, out);
}

template <class Variant>
std::expected<Variant, ConversionError> alternative_from_matches(MatchesView parent) {
  Variant out;
  if (auto error = read_alternative<Variant>(parent, out)) return std::unexpected(std::move(*error));
  return out;
}

}  // namespace

bool is_command_name(std::string_view name) noexcept {
  const std::size_t i = cmdline::find_subcommand(grammar::kRoot, name);
  return i != cmdline::SubcommandIndex::npos && grammar::kTopLevelCommands[i].name == name;
}

std::expected<Commands, ConversionError> commands_from_matches(MatchesView root) {
  return alternative_from_matches<Commands>(root);
}

std::expected<LiveCommands, ConversionError> live_commands_from_matches(MatchesView live) {
  return alternative_from_matches<LiveCommands>(live);
}

std::optional<ConversionError> read_cli(MatchesView root, Cli& cli) {
  const std::optional<MatchesView> selected = root.subcommand();
  if (!selected) return std::nullopt;
  const std::size_t index = selected_alternative<Commands>(*selected);
  if (index == cmdline::kUnknownIndex) return std::nullopt;
  return read_selected<Commands>(*selected, index, cli.command);
}

std::expected<Cli, ConversionError> cli_from_matches(MatchesView root) {
  Cli cli;
  if (auto error = read_cli(root, cli)) return std::unexpected(std::move(*error));
  return cli;
}

}  // namespace cli
