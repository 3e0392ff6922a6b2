// Parsing from several threads at once. The parser keeps no state between
// calls and the grammar is constant data, so concurrent parses must give
// exactly what the same parses give one at a time. Run under ThreadSanitizer
// with --gtest_filter='*Concurrency*'.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli.hpp"

namespace {

std::string outcome(const std::vector<std::string>& words) {
  const auto parsed = cli::parse_args(words);
  if (!parsed) return parsed.error().debug_string() + parsed.error().render(argwright::Style::kAnsi);
  return parsed->command ? cli::to_text(*parsed->command) : "no command";
}

// One set of argument lists per thread, mixing records, usage errors with
// suggestions, help and version answers.
const std::vector<std::vector<std::vector<std::string>>> kPerThread = {
    {{"kiv", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
     {"kiv", "poll", "myid", "--timout", "5"},
     {"kiv", "--help"}},
    {{"kiv", "live", "context-save", "selfid", "summary", "text", "--help"},
     {"kiv", "live"},
     {"kiv", "live", "start", "waffle", "--period", "-1"}},
    {{"kiv", "send", "target", "--reply-to", "myid"},
     {"kiv", "stup", "x"},
     {"/usr/bin/kiv", "-V"}},
    {{"kiv", "new-alarm", "me", "5m", "--message-file", "a\xff" "b", "wake", "up"},
     {"kiv", "_psyche-wrapper", "me", "600", "4294967296", "s"},
     {"kiv", "help", "live", "fork"}},
};

TEST(ConcurrencyTest, ThreadsParsingAtOnceAgreeWithOneThread) {
  constexpr int kRounds = 2000;
  std::vector<std::vector<std::string>> expected(kPerThread.size());
  for (std::size_t t = 0; t < kPerThread.size(); ++t)
    for (const auto& words : kPerThread[t]) expected[t].push_back(outcome(words));

  // Each thread writes only its own counter.
  std::vector<int> mismatches(kPerThread.size(), 0);
  {
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < kPerThread.size(); ++t) {
      threads.emplace_back([t, &expected, &mismatches] {
        for (int round = 0; round < kRounds; ++round)
          for (std::size_t i = 0; i < kPerThread[t].size(); ++i)
            if (outcome(kPerThread[t][i]) != expected[t][i]) ++mismatches[t];
      });
    }
  }
  for (std::size_t t = 0; t < kPerThread.size(); ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
