/*
 * Measures how long command-line parsing takes and how often it allocates, beside the cost of
 * merely copying the words into owned strings. Fixed argument lists are split once, kept in static
 * storage and handed by reference to the registered functions, which run after registration has
 * returned. Most functions first make one call under an AllocationScope and only then enter the
 * timed loop. The scaling runs build their own long word lists, and the combined runs report time
 * per list rather than per iteration.
 */
#include "benchmarks.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_count.hpp"
#include "cases.hpp"
#include "cli/cli.hpp"
#include "record_needs.hpp"

namespace kiv_bench {
namespace {

using Views = std::vector<std::string_view>;

// Splits on single spaces: two in a row would give an empty word, while one at the end gives none,
// because the loop stops once the rest is empty. The words are views into the characters of
// `line`, which must outlive them.
Views split(std::string_view line) {
  Views words;
  while (!line.empty()) {
    const auto space = line.find(' ');
    words.push_back(line.substr(0, space));
    // The test for npos matters: npos + 1 wraps to 0, so substr would return the same line again
    // and the loop would never end.
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  }
  return words;
}

std::vector<std::string> owned(const Views& words) { return {words.begin(), words.end()}; }

// A counter holding the same value in every report, aggregates included.
benchmark::Counter constant(double value) { return benchmark::Counter(value); }

// Seconds per `per_iteration` unit of work; the console shows it as e.g. "12ns".
benchmark::Counter time_per(double per_iteration) {
  // The rate flag gives value * iterations / time, and the invert flag turns that into time per
  // unit. With 43 lists, 1,000 iterations in 4.3 ms come to 4.3 ms / 43,000 = 100 ns.
  return benchmark::Counter(per_iteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Allocation figures of one call, taken outside the timed loop so that the
// loop measures the parse alone. `needed` is left out for errors, whose
// messages are owned strings the record figures say nothing about.
template <class Parse>
void count_allocations(benchmark::State& state, Parse&& parse) {
  AllocationScope scope;
  const auto result = parse();
  // The right side of an assignment is evaluated first, so the scope is read before the counter
  // map makes room for its new entry, and that allocation stays out of the figure.
  state.counters["allocs"] = constant(static_cast<double>(scope.count()));
  if (result) state.counters["needed"] = constant(static_cast<double>(needed_allocations(*result)));
}

void parse_span(benchmark::State& state, const Views& words) {
  const std::span<const std::string_view> list(words);
  count_allocations(state, [&] { return cli::parse_args(list); });
  for (auto _ : state) {
    auto result = cli::parse_args(list);
    // Keeps the compiler from dropping a parse whose result nobody reads. The result is destroyed
    // at the end of each pass, so its release is part of the time.
    benchmark::DoNotOptimize(result);
  }
}

void parse_vector(benchmark::State& state, const std::vector<std::string>& words) {
  count_allocations(state, [&] { return cli::parse_args(words); });
  for (auto _ : state) {
    auto result = cli::parse_args(words);
    benchmark::DoNotOptimize(result);
  }
}

// The floor a parse is held against: the least a caller that wants owned
// words pays, one vector and the strings that do not fit their small buffer.
void copy_floor(benchmark::State& state, const Views& words) {
  {
    // The inner block releases this copy before the timing starts.
    AllocationScope scope;
    const std::vector<std::string> copy(words.begin(), words.end());
    state.counters["allocs"] = constant(static_cast<double>(scope.count()));
  }
  for (auto _ : state) {
    std::vector<std::string> copy(words.begin(), words.end());
    benchmark::DoNotOptimize(copy.data());
  }
}

// All argument lists in turn: the mix a caller sees, without one list's
// branch pattern being learnt perfectly by the predictor.
void parse_all_span(benchmark::State& state, const std::vector<Views>& lists) {
  for (auto _ : state) {
    for (const Views& words : lists) {
      auto result = cli::parse_args(std::span<const std::string_view>(words));
      benchmark::DoNotOptimize(result);
    }
  }
  // One iteration covers the whole set of lists, so the time is divided by their number to compare
  // with the runs of a single list.
  state.counters["per_list"] = time_per(static_cast<double>(lists.size()));
}

void parse_all_vector(benchmark::State& state, const std::vector<std::vector<std::string>>& lists) {
  for (auto _ : state) {
    for (const auto& words : lists) {
      auto result = cli::parse_args(words);
      benchmark::DoNotOptimize(result);
    }
  }
  state.counters["per_list"] = time_per(static_cast<double>(lists.size()));
}

void copy_floor_all(benchmark::State& state, const std::vector<Views>& lists) {
  for (auto _ : state) {
    for (const Views& words : lists) {
      std::vector<std::string> copy(words.begin(), words.end());
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.counters["per_list"] = time_per(static_cast<double>(lists.size()));
}

void build_root_command(benchmark::State& state) {
  {
    AllocationScope scope;
    auto root = cli::build_root_command();
    benchmark::DoNotOptimize(root);
    // Read while `root` is still alive; destroying it would not change the figure, as only
    // allocations are counted.
    state.counters["allocs"] = constant(static_cast<double>(scope.count()));
  }
  for (auto _ : state) {
    auto root = cli::build_root_command();
    benchmark::DoNotOptimize(root);
  }
}

// Words as a long message would hold them: distinct, short enough for the
// small-string buffer, so the figures show the per-word work and not malloc.
struct WordStore {
  // The views point into these strings, and a short string keeps its characters inside the string
  // object. The vector must therefore not grow or change once the views are taken.
  std::vector<std::string> storage;
  Views views;

  WordStore(Views prefix, std::size_t count) : views(std::move(prefix)) {
    storage.reserve(count);
    // The modulus caps the longest text at "word99999", nine characters. Beyond 100,000 words the
    // texts repeat, so with 1,000,000 each occurs ten times.
    for (std::size_t i = 0; i < count; ++i) storage.push_back("word" + std::to_string(i % 100'000));
    views.insert(views.end(), storage.begin(), storage.end());
  }
};

void to_text_large(benchmark::State& state) {
  const WordStore words({"kiv", "new-alarm", "selfid", "120"}, 1'000);
  const auto parsed = cli::parse_args(std::span<const std::string_view>(words.views));
  // Both tests are needed before the dereference below: the parse may fail, or succeed without a
  // command.
  if (!parsed || !parsed->command) {
    state.SkipWithError("new-alarm with 1,000 words did not parse");
    return;
  }
  const cli::Commands& command = *parsed->command;
  std::size_t length = 0;
  {
    AllocationScope scope;
    // This single untimed call supplies both the allocation count and the length that the byte
    // figures use.
    length = cli::to_text(command).size();
    state.counters["allocs"] = constant(static_cast<double>(scope.count()));
  }
  for (auto _ : state) {
    auto text = cli::to_text(command);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = constant(static_cast<double>(length));
  // After the loop, iterations() is the number of passes made, so the product is the total text
  // produced, from which the library works out bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(length));
}

// Takes the prefix by value and moves from it. That uses up only this call's copy, which matters
// because the library may call the function several times while it settles on an iteration count.
void scale_parse(benchmark::State& state, Views prefix, std::size_t count) {
  const WordStore words(std::move(prefix), count);
  const std::span<const std::string_view> list(words.views);
  {
    AllocationScope scope;
    const auto result = cli::parse_args(list);
    if (!result) {
      // A list that does not parse would time the error path, so the run is marked as failed with
      // the parser's own message.
      state.SkipWithError(result.error().message().c_str());
      return;
    }
    state.counters["allocs"] = constant(static_cast<double>(scope.count()));
  }
  for (auto _ : state) {
    auto result = cli::parse_args(list);
    benchmark::DoNotOptimize(result);
  }
  // Divides by the generated words only. The prefix is parsed but not counted: at count 10,
  // fourteen words are parsed and the time is divided by ten.
  state.counters["per_word"] = time_per(static_cast<double>(count));
}

void scale_floor(benchmark::State& state, std::size_t count) {
  // With an empty prefix the store holds exactly `count` words, so the per-word figure here has no
  // fixed part from a command name.
  const WordStore words({}, count);
  for (auto _ : state) {
    std::vector<std::string> copy(words.views.begin(), words.views.end());
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["per_word"] = time_per(static_cast<double>(count));
}

}  // namespace

void register_benchmarks() {
  // The registrations refer to these for the life of the program.
  static const auto lists = [] {
    std::vector<Views> all;
    for (std::string_view line : kCases) all.push_back(split(line));
    return all;
  }();
  // Built from `lists`, so it must come after it. Both keep the order of kCases, which lets one
  // index below pick the name, the views and the strings of the same case.
  static const auto owned_lists = [] {
    std::vector<std::vector<std::string>> all;
    for (const Views& words : lists) all.push_back(owned(words));
    return all;
  }();

  for (std::size_t i = 0; i < lists.size(); ++i) {
    const std::string line(kCases[i]);
    // std::cref stores a reference in the registration; passing the list itself would store a
    // copy.
    benchmark::RegisterBenchmark((kParseSpan + line).c_str(), parse_span, std::cref(lists[i]));
    benchmark::RegisterBenchmark((kParseVector + line).c_str(), parse_vector, std::cref(owned_lists[i]));
    benchmark::RegisterBenchmark((kCopyFloor + line).c_str(), copy_floor, std::cref(lists[i]));
  }
  benchmark::RegisterBenchmark("parse_all/span", parse_all_span, std::cref(lists));
  benchmark::RegisterBenchmark("parse_all/vector", parse_all_vector, std::cref(owned_lists));
  benchmark::RegisterBenchmark("copy_floor_all", copy_floor_all, std::cref(lists));
  benchmark::RegisterBenchmark("build_root_command", build_root_command);
  benchmark::RegisterBenchmark("to_text/new-alarm 1000 words", to_text_large);

  for (std::size_t count : kScaleSizes) {
    const std::string n = std::to_string(count);
    // The generated words follow these four, so the length of the command's trailing text is what
    // grows from one size to the next.
    benchmark::RegisterBenchmark((kScaleNewAlarm + n).c_str(), scale_parse, Views{"kiv", "new-alarm", "selfid", "120"},
                                 count)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((kScaleContextSave + n).c_str(), scale_parse,
                                 Views{"kiv", "live", "context-save", "selfid"}, count)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((kScaleFloor + n).c_str(), scale_floor, count)->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace kiv_bench
