// Runs a program with each output stream sent where a test wants it: a pipe,
// a pseudo-terminal, a closed descriptor or /dev/full.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

enum class Sink {
  kPipe,      // captured
  kTerminal,  // a pseudo-terminal in raw mode, captured
  kClosed,    // the descriptor is closed
  kFull,      // /dev/full: every write fails with ENOSPC
};

struct Invocation {
  std::vector<std::string> args;  // after the program name
  Sink out = Sink::kPipe;
  Sink err = Sink::kPipe;
  // Variables set (a value) or removed (nullopt) in the child's environment.
  // NO_COLOR, CLICOLOR, CLICOLOR_FORCE, COLUMNS and TERM are removed unless
  // given here, so that the test's own environment cannot change the outcome.
  std::map<std::string, std::optional<std::string>> env;
  unsigned short columns = 80;  // the width of the pseudo-terminals
};

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal number
  std::string out;
  std::string err;
};

// Runs `program` as described; stdin is /dev/null. Fails the current test
// (and returns status -1) when the process cannot be started.
Outcome run(const std::string& program, const Invocation& how);

// `text` without ANSI escape sequences (ESC [ ... letter).
std::string strip_ansi(const std::string& text);

}  // namespace frontend
