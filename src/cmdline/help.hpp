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
// Hidden commands and hidden aliases never appear. The engine's own -h/--help,
// -V/--version and `help` sub-command are listed where they apply.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cmdline/command.hpp"
#include "cmdline/style.hpp"

namespace cmdline {

// A command together with the commands above it, as a usage line names it.
// It holds copies of the commands, not pointers: an error that carries a
// path must stay valid after the definition it was parsed against is gone
// (a root is often a local copy). The copies are shallow; what their spans
// refer to is declared with static storage.
struct CommandPath {
  std::string program;  // shown in place of the root's name
  std::array<Command, kMaxDepth> commands{};
  std::size_t depth = 0;

  const Command& leaf() const { return commands[depth - 1]; }
  void push(const Command& c) { commands[depth++] = c; }
};

// "poll [OPTIONS] <ID> [MODE]" preceded by the path: "kiv poll [OPTIONS] <ID> [MODE]".
std::string render_usage(const CommandPath& path);
std::string render_help(const CommandPath& path, Style style);
// "kiv 1.10.3\n"
std::string render_version(const CommandPath& path);

// How an argument is written in usage and messages: "<ID>", "[MODE]",
// "[MESSAGE]...", "--timeout <TIMEOUT>", "--setup".
std::string describe_arg(const Arg& arg);

// The file-name part of the first word, or `fallback` when there is none.
std::string program_name(std::string_view first_word, std::string_view fallback);

}  // namespace cmdline
