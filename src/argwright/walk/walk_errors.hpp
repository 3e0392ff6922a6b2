// The errors a walk over the words ends with, built apart from the walk:
// none is made on a parse that succeeds, so they cost it nothing, and the
// walk reads as what it matches. Each is built from `Walked`, the words and
// the commands the walk has gone through, and names the command it
// concerns as a usage line names it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "argwright/check/command.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/grammar/command_path.hpp"
#include "argwright/grammar/word_rules.hpp"
#include "argwright/text/arg_list.hpp"
#include "argwright/values/arg_match.hpp"
#include "argwright/walk/matches.hpp"

namespace argwright::detail {

// What the walk has read: the words, and the commands from the root down to
// the one whose words it reads.
struct Walked {
  ArgList words;
  std::span<const Command* const> commands;

  std::size_t depth() const { return commands.size(); }
  // The commands down to `depth` levels, as errors name them.
  CommandPath path(std::size_t depth) const;
  CommandPath path() const { return path(depth()); }
  // "kiv live start": the program name and the commands below the root.
  std::string command_name() const;
};

std::string path_name(const CommandPath& p);

// The argument of `cmd` with the id `id`, which relations name it by.
inline const Arg* arg_named(const Command& cmd, std::string_view id) {
  for (const Arg& a : cmd.arguments)
    if (a.id == id) return &a;
  return nullptr;
}

// The grammar, not the words, is at fault.
Error grammar_invalid(const Walked& w, std::string detail);
Error too_many_arguments(const Walked& w, std::size_t declared);
Error too_many_on_path(const Walked& w);
Error too_deep(const Walked& w);
Error stale_index(const Walked& w, const Command& cmd);
Error flag_not_flag_type(const Walked& w, const Arg& arg);

// Help and the version, asked for by -h, --help, -V or --version.
Error help_shown(const Walked& w);
Error version_shown(const Walked& w);
// `help ... -h`: the help of the `help` command itself.
Error help_command_help(const Walked& w);

// A word that does not fit the command being read.
Error unexpected_argument(const Walked& w, std::size_t i);
Error unknown_subcommand(const Walked& w, const Command& cmd, std::size_t i);
Error unknown_option(const Walked& w, const Command& cmd, std::size_t i, std::string_view long_name);
// The letter at `pos` of a word of short options names no option of `cmd`.
Error unknown_letter(const Walked& w, const Command& cmd, std::size_t i, std::size_t pos);
Error used_twice(const Walked& w, const Arg& arg, std::size_t i, WordPart letter);

// Values.
Error value_missing(const Walked& w, const Arg& arg, std::size_t i, WordPart letter);
Error unexpected_value(const Walked& w, std::size_t i, const std::string& option, std::string_view value,
                       WordPart part = {});
// `value`, word `i`, is not one of `arg`'s (see `accepts` in
// "argwright/walk/value_words.hpp").
Error invalid_value(const Walked& w, std::size_t i, const Arg& arg, std::string_view value, WordPart part = {});
// The same for a value read from `arg`'s variable, for the command at `level`.
Error invalid_variable(const Walked& w, std::size_t level, const Arg& arg, std::string_view value);

// What the command at the end of the words still lacks.
Error help_on_empty(const Walked& w);
Error subcommand_required(const Walked& w);
// After the check of the command at `level` found an argument missing.
Error missing_arguments(const Walked& w, Matches& matches, std::size_t level);

// Relations, for the command at `level`: two arguments given together that
// may not be, an argument given without one it needs, a group none of
// whose arguments was given.
Error conflict(const Walked& w, std::size_t level, const Arg& a, const ArgMatch& a_slot, const Arg& b,
               const ArgMatch& b_slot);
Error requirement(const Walked& w, std::size_t level, const Arg& arg, const ArgMatch& slot, const Arg& needed);
Error group_missing(const Walked& w, std::size_t level, const ArgGroup& group);

}  // namespace argwright::detail
