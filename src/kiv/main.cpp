// The `kiv` front end: parse the command line and print the result.
//
// Start-up cost matters because hooks run `kiv` on every tool call: the
// program uses C stdio only (no iostreams initialisation), does no locale
// work, and the grammar is constant data, so a run costs little more than
// an empty program.

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "cli/cli.hpp"
#include "cli/grammar/root.hpp"
#include "kiv/complete_entry.hpp"
#include "kiv/exit_status.hpp"
#include "kiv/output.hpp"
#include "kiv/terminal.hpp"

namespace {

int emit(std::FILE* stream, const std::string& text, int status) {
  if (const int failure = kiv::write_all(stream, text); failure != 0) {
    // A usage error keeps its own status even when its message is lost: the
    // caller still learns the command line was wrong.
    if (status != kiv::kExitSuccess) return status;
    kiv::report_failure(stream == stdout ? "cannot write to standard output" : "cannot write to standard error",
                        failure);
    return kiv::kExitOutput;
  }
  return status;
}

int run(int argc, const char* const* argv) {
  // Shell completion asks through the environment, outside the grammar.
  if (const int status = kiv::answer_completion_request(cli::grammar::kRoot, argc, argv); status >= 0) return status;

  auto parsed = cli::parse_args(argc, argv);
  if (parsed) {
    std::string text = cli::to_text(*parsed->command);
    text += '\n';
    return emit(stdout, text, kiv::kExitSuccess);
  }
  const cli::ParseError& error = parsed.error();
  // Help that was asked for and the version go to stdout. Help shown because
  // a command was missing (`kiv`, `kiv live`) reports a failure, so that a
  // script that ran it with an empty command word does not look successful.
  const bool asked = error.kind() == cli::ErrorKind::HelpShown || error.kind() == cli::ErrorKind::VersionShown;
  std::FILE* const stream = asked ? stdout : stderr;
  const kiv::Presentation shown = kiv::presentation_for(stream);
  const bool as_message = shown.style == cmdline::Style::kPlain && shown.width == cmdline::kMessageWidth;
  // A grammar fault is the program's own, not the user's: the kiv grammar is
  // checked at compile time, so this only guards against a broken build.
  const int status = asked ? kiv::kExitSuccess
                     : error.kind() == cli::ErrorKind::GrammarInvalid ? kiv::kExitInternal
                                                                      : kiv::kExitUsage;
  return emit(stream, as_message ? error.message() : error.render(shown.style, shown.width), status);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    kiv::report_failure("out of memory", 0);
  } catch (const std::exception& e) {
    kiv::report_failure(e.what(), 0);
  } catch (...) {
    kiv::report_failure("internal error", 0);
  }
  return kiv::kExitInternal;
}
