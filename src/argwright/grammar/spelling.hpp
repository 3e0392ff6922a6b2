// How a named argument is written wherever it is shown: help, usage lines,
// messages and their tips, the manual page, completion candidates and the
// argument lists built for the parser. One spelling, so that an option with
// only a short name, or only a long one, reads the same everywhere.
#pragma once

#include <string>
#include <string_view>

#include "argwright/grammar/arg.hpp"
#include "argwright/grammar/builtin_texts.hpp"

namespace argwright {

// Which names of an option a spelling shows.
enum class OptionNames : unsigned char {
  kPreferred,  // one name, the long one when there is one: "--level", "-l"
  kEvery,      // every name, the short one first: "-l, --level", "--level", "-l"
  kLong,       // "--level"; nothing when there is no long name
  kShort,      // "-l"; nothing when there is no short name
};

// The names `names` selects, each as `name` renders the word ("--level"),
// joined by ", "; then, when the option takes a value and `value` renders its
// value name ("LEVEL") as something, a blank and that. `arg` is not
// positional.
template <class Name, class Value>
std::string spell_option(const Arg& arg, OptionNames names, Name&& name, Value&& value) {
  const bool has_long = !arg.long_name.empty();
  const bool with_short = arg.short_name != '\0' &&
                          (names == OptionNames::kEvery || names == OptionNames::kShort ||
                           (names == OptionNames::kPreferred && !has_long));
  const bool with_long = has_long && names != OptionNames::kShort;
  std::string out;
  if (with_short) out += name(std::string{'-', arg.short_name});
  if (with_long) {
    if (with_short) out += ", ";
    out += name("--" + std::string(arg.long_name));
  }
  if (arg.takes_value() && !out.empty()) {
    std::string shown = value(arg.value_name);
    if (!shown.empty()) {
      // An optional value is attached when given: "--color[=<WHEN>]".
      if (arg.has_missing_value) {
        out += "[=";
        out += shown;
        out += ']';
      } else {
        out += ' ';
        out += shown;
      }
    }
  }
  return out;
}

// As help and messages write an option: "-l, --level <LEVEL>" (kEvery),
// "--level <LEVEL>", "-l <LEVEL>", "--force".
inline std::string spell_option(const Arg& arg, OptionNames names = OptionNames::kPreferred) {
  return spell_option(
      arg, names, [](std::string word) { return word; },
      [](std::string_view value_name) { return "<" + std::string(value_name) + ">"; });
}

// The option's name as it is typed, without its value: "--level", "-l".
inline std::string option_name(const Arg& arg, OptionNames names = OptionNames::kPreferred) {
  return spell_option(
      arg, names, [](std::string word) { return word; }, [](std::string_view) { return std::string(); });
}

// The engine's own -h/--help and -V/--version, as arguments so that they
// are spelled like any other option. The parser answers them itself; no
// grammar declares them.
inline constexpr Arg kHelpOption = flag("help", "help", "").with_short('h').with_help(kHelpOptionAbout);
inline constexpr Arg kVersionOption = flag("version", "version", "").with_short('V').with_help(kVersionOptionAbout);

}  // namespace argwright
