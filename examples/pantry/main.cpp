// `pantry`: parses its command line and prints the record it gives, in the
// one-line text form. Help, the version and usage errors go where
// `argwright::report` sends them, with the exit status it returns. Its
// completion scripts ask it what fits (`COMPLETE=bash pantry -- ...`).
#include <cstdio>
#include <string>

#include "argwright/docs/complete_entry.hpp"
#include "argwright/program/program.hpp"
#include "docs.hpp"
#include "grammar.hpp"

int main(int argc, char** argv) {
  if (const int status = argwright::answer_completion_request(pantry::kPantry, argc, argv, pantry::kDocs); status >= 0)
    return status;
  const auto parsed = argwright::parse_record<pantry::Pantry>({argc, argv});
  if (!parsed) return argwright::report(parsed.error());
  std::string shown = argwright::to_text(parsed->command);
  shown += '\n';
  return argwright::deliver(stdout, shown, argwright::kExitSuccess, "pantry");
}
