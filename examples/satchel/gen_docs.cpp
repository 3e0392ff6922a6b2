// satchel-docs: writes satchel's completion scripts and manual page from its
// grammar. The build runs it; it is not installed.
//
//   satchel-docs bash|zsh|fish|man DATE OUTPUT
#include <cstdio>
#include <string>
#include <string_view>

#include "argwright/docs/docs.hpp"
#include "docs.hpp"
#include "grammar.hpp"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "satchel-docs: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using argwright::docs::Format;
  if (argc != 4) return fail("usage: satchel-docs bash|zsh|fish|man DATE OUTPUT");
  const std::string_view name = argv[1];
  Format format;
  if (name == "bash") format = Format::kBash;
  else if (name == "zsh") format = Format::kZsh;
  else if (name == "fish") format = Format::kFish;
  else if (name == "man") format = Format::kMan;
  else return fail("unknown format '" + std::string(name) + "'");

  const auto text = argwright::docs::generate(format, satchel::kSatchel, argv[2], satchel::kDocs);
  if (!text) return fail(text.error());
  std::FILE* file = std::fopen(argv[3], "wb");
  if (file == nullptr) return fail(std::string("cannot write ") + argv[3]);
  const bool written = std::fwrite(text->data(), 1, text->size(), file) == text->size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(argv[3]);  // no half-written file for the build to pick up
    return fail(std::string("cannot write ") + argv[3]);
  }
  return 0;
}
