// A fixed amount of parsing for instruction-level profiles (callgrind):
// unlike the benchmarks, which run until their timer is satisfied, every run
// executes the same calls, so instruction counts compare across builds.
//
//   kiv_profile [ITERATIONS [CASE_INDEX...]]
//
// parses each chosen argument list (all of them by default) ITERATIONS
// times (default 10000) through the span overload.
#include <charconv>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "cli/cli.hpp"

namespace {

std::size_t number(const char* text, std::size_t fallback) {
  std::size_t value = fallback;
  const std::string_view s(text);
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const auto space = line.find(' ');
    words.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t iterations = argc > 1 ? number(argv[1], 10'000) : 10'000;
  std::vector<std::size_t> chosen;
  for (int i = 2; i < argc; ++i) chosen.push_back(number(argv[i], 0) % kiv_bench::kCases.size());
  if (chosen.empty())
    for (std::size_t i = 0; i < kiv_bench::kCases.size(); ++i) chosen.push_back(i);

  std::size_t parsed = 0;
  for (std::size_t index : chosen) {
    const auto words = split(kiv_bench::kCases[index]);
    for (std::size_t n = 0; n < iterations; ++n)
      parsed += cli::parse_args(std::span<const std::string_view>(words)).has_value() ? 1u : 0u;
  }
  std::printf("%zu successful parses\n", parsed);
  return 0;
}
