// `pantry`: parses its command line and prints the record it gives, in the
// one-line text form. Help, the version and usage errors go where
// `cmdline::report` sends them, with the exit status it returns. Its
// completion scripts ask it what fits (`COMPLETE=bash pantry -- ...`).
#include <cstdio>
#include <string>

#include "cmdline/complete_entry.hpp"
#include "cmdline/program.hpp"
#include "docs.hpp"
#include "grammar.hpp"

int main(int argc, char** argv) {
  if (const int status = cmdline::answer_completion_request(pantry::kPantry, argc, argv, pantry::kDocs); status >= 0)
    return status;
  const auto parsed = cmdline::parse_record<pantry::Pantry>({argc, argv});
  if (!parsed) return cmdline::report(parsed.error());
  std::string shown = cmdline::to_text(parsed->command);
  shown += '\n';
  return cmdline::deliver(stdout, shown, cmdline::kExitSuccess, "pantry");
}
