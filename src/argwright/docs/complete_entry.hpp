// Completion requests, answered by the program itself.
//
// The shells' completion scripts run `COMPLETE=<shell> PROGRAM -- WORDS...`
// on every key press, with WORDS the words typed so far, the program's own
// name first and the word under the cursor last (maybe empty). With no
// `--` and no other argument, `COMPLETE=<shell> PROGRAM` prints the script
// that registers the completion in that shell. <shell> is bash, zsh or fish;
// any other value of COMPLETE, or other arguments, leave the run alone, so
// the variable cannot change what a command line means.
//
// The answer is one directive line, then one line per candidate:
//   `words`                 the candidates are all there is;
//   `files<TAB>PREFIX`      complete file names after PREFIX, a part of the
//                           word under the cursor such as "--name=";
//   `directories<TAB>PREFIX` the same with directory names only;
//   `note<TAB>TEXT`         nothing fits; TEXT names the value due (zsh only).
// Candidates are the word alone for bash, `word:description` for zsh's
// _describe and `word<TAB>description` for fish.
//
// A program calls it first thing in `main`, with the same ProgramDocs its
// build generates the installed scripts with, so that the script it prints
// is the installed one:
//
//   if (const int status = argwright::answer_completion_request(kRoot, argc, argv, kDocs); status >= 0)
//     return status;
#pragma once

#include "argwright/check/command.hpp"
#include "argwright/docs/docs.hpp"

namespace argwright {

// Answers a completion request against `root` when the environment makes
// one. Returns the exit status, or -1 when this run is no such request.
int answer_completion_request(const Command& root, int argc, const char* const* argv,
                              const docs::ProgramDocs& program_docs = {});

}  // namespace argwright
