/*
 * Answers a shell's request for completions when the COMPLETE environment variable names bash, zsh
 * or fish. With no arguments, the program prints the shell's completion script. With "--" followed
 * by words, it computes completions for those words, renders them as a header line plus one line
 * per candidate, and prints that. Both paths end in the same checked write to stdout, whose result
 * becomes the return value.
 */
#include "argwright/docs/complete_entry.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "argwright/walk/complete.hpp"
#include "argwright/docs/docs.hpp"
#include "argwright/program/program.hpp"

namespace argwright {
namespace {

enum class Shell { kBash, kZsh, kFish };

// A description on one line: the formats are line-based and tab-separated.
void append_description(std::string& out, std::string_view text, Shell shell) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes become spaces so that a tab or newline in the text cannot split a field or
    // record. The unsigned cast keeps UTF-8 bytes from comparing as negative and being blanked
    // too.
    if (byte < 0x20 || byte == 0x7f) out += ' ';
    else if (c == '%' && shell == Shell::kZsh) out += "%%";  // _message expands prompt escapes
    else out += c;
  }
}

std::string render(const argwright::Completion& completion, Shell shell) {
  std::string out;
  // The header is written even with no candidates. A file request with prefix "src/" gives
  // "files\tsrc/", and files win if both flags are set.
  if (completion.files || completion.directories) {
    out += completion.files ? "files\t" : "directories\t";
    out += completion.file_prefix;
  } else if (completion.candidates.empty() && !completion.value_name.empty() && shell == Shell::kZsh) {
    out += "note\t";
    append_description(out, completion.value_name, shell);
    if (!completion.value_help.empty()) {
      out += ": ";
      append_description(out, completion.value_help, shell);
    }
  } else {
    out += "words";
  }
  out += '\n';
  for (const argwright::Candidate& candidate : completion.candidates) {
    switch (shell) {
      case Shell::kBash: out += candidate.word; break;
      case Shell::kZsh:
        // _describe splits at the first unescaped colon.
        for (char c : candidate.word) {
          // The word "a:b" with description "x" becomes "a\:b:x", leaving the separator as the
          // only bare colon before the description.
          if (c == ':' || c == '\\') out += '\\';
          out += c;
        }
        if (!candidate.description.empty()) {
          out += ':';
          append_description(out, candidate.description, shell);
        }
        break;
      case Shell::kFish:
        out += candidate.word;
        if (!candidate.description.empty()) {
          out += '\t';
          append_description(out, candidate.description, shell);
        }
        break;
    }
    out += '\n';
  }
  return out;
}

int print(const std::string& text) {
  // Cleared so that a stale error is not reported. If the failure sets none, EIO stands in.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return argwright::kExitSuccess;
  // The shell discards this, but a person running the request by hand sees it.
  std::fprintf(stderr, "cannot write the completion: %s\n", std::strerror(errno != 0 ? errno : EIO));
  return argwright::kExitIoError;
}

}  // namespace

// Returns -1 when this is not a completion request, otherwise the exit status of the print.
int answer_completion_request(const Command& root, int argc, const char* const* argv,
                              const docs::ProgramDocs& program_docs) {
  const char* value = std::getenv("COMPLETE");
  if (value == nullptr) return -1;
  const std::string_view name = value;
  Shell shell;
  if (name == "bash") shell = Shell::kBash;
  else if (name == "zsh") shell = Shell::kZsh;
  else if (name == "fish") shell = Shell::kFish;
  else return -1;

  if (argc <= 1) {
    switch (shell) {
      case Shell::kBash: return print(docs::bash_completion(root, program_docs));
      case Shell::kZsh: return print(docs::zsh_completion(root, program_docs));
      case Shell::kFish: return print(docs::fish_completion(root, program_docs));
    }
  }
  if (std::string_view(argv[1]) != "--") return -1;
  // argc is at least 2 here, so a lone "--" yields an empty span.
  const std::span<const char* const> words(argv + 2, static_cast<std::size_t>(argc - 2));
  return print(render(argwright::complete(root, words), shell));
}

}  // namespace argwright
