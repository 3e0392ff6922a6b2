// The texts help shows for the engine's own entries (-h/--help,
// -V/--version and the `help` sub-command). Tools that describe a grammar
// elsewhere (completions, manual pages) read them from here so that they say
// what the help output says.
#pragma once

#include <string_view>

namespace argwright {

inline constexpr std::string_view kHelpOptionAbout = "Print help";
inline constexpr std::string_view kVersionOptionAbout = "Print version";
inline constexpr std::string_view kHelpCommandAbout = "Print this message or the help of the given subcommand(s)";
inline constexpr std::string_view kHelpCommandArgumentAbout = "Print help for the subcommand(s)";

}  // namespace argwright
