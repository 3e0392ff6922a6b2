// `pantry`: parses its command line and prints the record it gives, in the
// one-line text form. Help, the version and usage errors go where
// `cmdline::report` sends them, with the exit status it returns.
#include <cstdio>
#include <string>

#include "cmdline/program.hpp"
#include "grammar.hpp"

int main(int argc, char** argv) {
  const auto parsed = cmdline::parse_record<pantry::Pantry>({argc, argv});
  if (!parsed) return cmdline::report(parsed.error());
  std::string shown = cmdline::to_text(parsed->command);
  shown += '\n';
  return cmdline::deliver(stdout, shown, cmdline::kExitSuccess, "pantry");
}
