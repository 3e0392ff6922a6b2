// Help, usage and version texts generated from declarations.
//
// Layout:
//
//   <about>
//
//   Usage: kiv poll [OPTIONS] <ID> [MODE]
//
//   Arguments:
//     <ID>
//     [MODE]  [default: listen]
//
//   Options:
//         --timeout <TIMEOUT>  TCP accept timeout in milliseconds [default: 500]
//     -h, --help               Print help
//
// Help is built in two steps: `help_document` (in
// "argwright/render/help_document.hpp") gathers what a command's help says
// into owned strings, independent of any width, and `render_help` lays that
// out for a width and a style. Long lines wrap at spaces as clap-based
// tools wrap them: usage under its first word, a description under its
// column, or, when the left column takes too much of a narrow width, every
// description of the section on the lines below its entry.
//
// Hidden commands and hidden aliases never appear. The engine's own -h/--help,
// -V/--version and `help` sub-command are listed where they apply.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "argwright/check/builtin_commands.hpp"
#include "argwright/render/help_document.hpp"
#include "argwright/render/layout.hpp"
#include "argwright/render/style.hpp"

namespace argwright {

// `help` laid out for `width` columns in `style`.
std::string render_help(const HelpDocument& help, Style style, std::size_t width = kMessageWidth);
std::string render_help(const CommandPath& path, Style style, std::size_t width = kMessageWidth);

// "Usage: kiv poll [OPTIONS] <ID> [MODE]\n", wrapped at `width` with later
// lines under the first word.
void append_usage(std::string& out, const std::vector<std::string>& usage, Style style, std::size_t width);

}  // namespace argwright
