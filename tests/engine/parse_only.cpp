// A program that parses and looks only at what kind of error it got: it
// must link none of the code that lays help and messages out, since an
// error keeps its parts and lays them out only when it is shown.
#include <cstdio>
#include <string_view>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/parser.hpp"

namespace {

constexpr argwright::Arg kAddArgs[] = {
    argwright::positional<"name">().required(),
    argwright::option<"count">().with_short('n').with_type(argwright::ValueType::kU32),
};
constexpr argwright::Command kSubcommands[] = {
    argwright::command("add", "Add a name").args<kAddArgs>(),
};
constexpr argwright::Command kRoot =
    argwright::command("tally", "Count names").with_version("1.0").with_subcommands<kSubcommands>();

}  // namespace

int main(int argc, char** argv) {
  argwright::Matches matches;
  const std::vector<std::string_view> words(argv, argv + argc);
  const auto parsed = argwright::parse(kRoot, words, matches);
  if (parsed) return 0;
  std::printf("%.*s\n", static_cast<int>(argwright::to_string(parsed.error().kind()).size()),
              argwright::to_string(parsed.error().kind()).data());
  return 1;
}
