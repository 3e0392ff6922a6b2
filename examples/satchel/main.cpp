// `satchel`: parses its command line, with $SATCHEL_ARCHIVE standing in for
// a missing -f, and prints the record it gives in the one-line text form;
// it archives nothing. Help, the version and usage errors go where
// `argwright::report` sends them, with the exit status it returns. Its
// completion scripts ask it what fits (`COMPLETE=bash satchel -- ...`).
#include <cstdio>
#include <string>

#include "argwright/docs/complete_entry.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/program/program.hpp"
#include "docs.hpp"
#include "grammar.hpp"

int main(int argc, char** argv) {
  if (const int status = argwright::answer_completion_request(satchel::kSatchel, argc, argv, satchel::kDocs);
      status >= 0)
    return status;
  const auto parsed = argwright::parse_record<satchel::Satchel>({argc, argv}, argwright::Environment::of_process());
  if (!parsed) return argwright::report(parsed.error());
  std::string shown = argwright::to_text(*parsed);
  shown += '\n';
  return argwright::deliver(stdout, shown, argwright::kExitSuccess, "satchel");
}
