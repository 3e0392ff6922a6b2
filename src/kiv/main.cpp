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
#include <string_view>

#include "cli/cli.hpp"
#include "cli/grammar/root.hpp"
#include "argwright/docs/complete_entry.hpp"
#include "argwright/render/help.hpp"
#include "argwright/program/program.hpp"
#include "kiv/kiv_page.hpp"

namespace {

int run(int argc, const char* const* argv) {
  // Shell completion asks through the environment, outside the grammar.
  if (const int status = argwright::answer_completion_request(cli::grammar::kRoot, argc, argv, kiv::docs::kKivPage);
      status >= 0)
    return status;

  auto parsed = cli::parse_args(argc, argv);
  // Help, the version and usage errors: the stream, colour and exit status
  // are the engine's rules for every program built on it.
  if (!parsed) return argwright::report(parsed.error());
  std::string text = cli::to_text(*parsed->command);
  text += '\n';
  const std::string program =
      argwright::program_name(argc > 0 && argv != nullptr ? std::string_view(argv[0]) : std::string_view{},
                            cli::grammar::kRoot.name);
  return argwright::deliver(stdout, text, argwright::kExitSuccess, program);
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing is left to allocate with here, so the report names the program
  // by its declared name.
  const std::string_view name = cli::grammar::kRoot.name;
#if defined(__cpp_exceptions)
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    argwright::report_failure(name, "out of memory");
  } catch (const std::exception& e) {
    argwright::report_failure(name, e.what());
  } catch (...) {
    argwright::report_failure(name, "internal error");
  }
  return argwright::kExitSoftware;
#else
  // Built without exceptions, a failed allocation ends the program where
  // it happens; nothing else is thrown.
  (void)name;
  return run(argc, argv);
#endif
}
