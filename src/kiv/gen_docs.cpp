// kiv-gen-docs: writes the shell completions, the manual page, the grammar
// as JSON (with its JSON Schema) and the Markdown command reference of
// `kiv`, generated from the same grammar the parser uses.
//
//   kiv-gen-docs bash|zsh|fish|man|json|json-schema|markdown [--date YYYY-MM-DD] [OUTPUT]
//
// Without OUTPUT the text goes to standard output. The build runs this to
// produce kiv.bash, _kiv, kiv.fish, kiv.1, kiv-grammar.json,
// kiv-grammar.schema.json and kiv-commands.md; it is not installed.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "cli/grammar/root.hpp"
#include "argwright/docs/docs.hpp"
#include "kiv/kiv_page.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: kiv-gen-docs bash|zsh|fish|man|json|json-schema|markdown [--date YYYY-MM-DD] [OUTPUT]";

int fail(const std::string& message) {
  std::fprintf(stderr, "kiv-gen-docs: %s\n", message.c_str());
  return 1;
}

int write_file(const char* path, const std::string& text) {
  std::FILE* file = path == nullptr ? stdout : std::fopen(path, "wb");
  if (file == nullptr) return fail(std::string(path) + ": " + std::strerror(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = std::fflush(file) == 0;
  const int error = errno;
  const bool closed = path == nullptr || std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    if (path != nullptr) std::remove(path);  // no half-written file for the build to pick up
    return fail(std::string(path == nullptr ? "standard output" : path) + ": " + std::strerror(error));
  }
  return 0;
}

int run(int argc, char** argv) {
  if (argc < 2) return fail(std::string("no format given\n") + std::string(kUsage));
  const std::string_view mode = argv[1];
  argwright::docs::Format format;
  if (mode == "bash") {
    format = argwright::docs::Format::kBash;
  } else if (mode == "zsh") {
    format = argwright::docs::Format::kZsh;
  } else if (mode == "fish") {
    format = argwright::docs::Format::kFish;
  } else if (mode == "man") {
    format = argwright::docs::Format::kMan;
  } else if (mode == "json") {
    format = argwright::docs::Format::kJson;
  } else if (mode == "json-schema") {
    format = argwright::docs::Format::kJsonSchema;
  } else if (mode == "markdown") {
    format = argwright::docs::Format::kMarkdown;
  } else {
    return fail("unknown format '" + std::string(mode) + "'\n" + std::string(kUsage));
  }
  std::string_view date;
  const char* output = nullptr;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--date" && i + 1 < argc) {
      date = argv[++i];
    } else if (output == nullptr && !word.starts_with("-")) {
      output = argv[i];
    } else {
      return fail("unexpected argument '" + std::string(word) + "'\n" + std::string(kUsage));
    }
  }
  const auto text = argwright::docs::generate(format, cli::grammar::kRoot, date, kiv::docs::kKivPage);
  if (!text) return fail(text.error());
  return write_file(output, *text);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__cpp_exceptions)
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
#else
  // Built without exceptions, a failure to allocate ends the program.
  return run(argc, argv);
#endif
}
