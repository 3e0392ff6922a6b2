// `satchel`: parses its command line, with $SATCHEL_ARCHIVE standing in for
// a missing -f, and prints the record it gives in the one-line text form;
// it archives nothing. Help, the version and usage errors go where
// `cmdline::report` sends them, with the exit status it returns. Its
// completion scripts ask it what fits (`COMPLETE=bash satchel -- ...`).
#include <cstdio>
#include <string>

#include "cmdline/complete_entry.hpp"
#include "cmdline/environment.hpp"
#include "cmdline/program.hpp"
#include "docs.hpp"
#include "grammar.hpp"

int main(int argc, char** argv) {
  if (const int status = cmdline::answer_completion_request(satchel::kSatchel, argc, argv, satchel::kDocs);
      status >= 0)
    return status;
  const auto parsed = cmdline::parse_record<satchel::Satchel>({argc, argv}, cmdline::Environment::of_process());
  if (!parsed) return cmdline::report(parsed.error());
  std::string shown = cmdline::to_text(*parsed);
  shown += '\n';
  return cmdline::deliver(stdout, shown, cmdline::kExitSuccess, "satchel");
}
