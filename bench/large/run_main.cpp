// A whole program on the large grammar: parses its arguments and prints the
// record, or the error. Measured for its size beside clap's.
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "large/grammar.hpp"

namespace kiv_large::large {
extern const Grammar kGrammar;
}

int main(int argc, char** argv) {
  std::vector<std::string_view> words(argv, argv + argc);
  const std::string text = kiv_large::large::kGrammar.shown(words);
  std::printf("%s\n", text.c_str());
  return text.starts_with('!') ? 2 : 0;
}
