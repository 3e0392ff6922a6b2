// Parses a fixed command line with the installed library and prints the
// record's text form.
#include <cstdio>

#include "cli/cli.hpp"

int main() {
  const auto parsed = cli::parse_args({"kiv", "poll", "myid"});
  if (!parsed) {
    std::fputs(parsed.error().message().c_str(), stderr);
    return 1;
  }
  std::printf("%s\n", cli::to_text(*parsed->command).c_str());
  return 0;
}
