// A program built on the installed library: parses its own command line
// with the kiv grammar and prints the record's text form. Help, the version
// and usage errors go where the engine's report sends them.
#include <cstdio>

#include "cli/cli.hpp"
#include "argwright/program/program.hpp"

int main(int argc, char** argv) {
  const auto parsed = cli::parse_args(argc, argv);
  if (!parsed) return argwright::report(parsed.error());
  std::printf("%s\n", cli::to_text(*parsed->command).c_str());
  return 0;
}
