// The driver of a peer parser's grammar (see gen_peers.py).
//
//   PEER check                        accepts and rejects each line as the engine must
//   PEER profile fresh|built N LINE   parses one line N times, for callgrind
//   PEER allocs                       line index, allocations of one parse (fresh, built)
//   PEER bench [BENCHMARK_FLAGS...]   time per parse of every line, fresh and built (Google Benchmark)
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_count.hpp"
#include "large/peer.hpp"

namespace {

// One line as argc/argv.
struct Argv {
  // Owns the characters that pointers refers to, so it must not change once the constructor is
  // done.
  std::vector<std::string> words;
  std::vector<const char*> pointers;

  // The words are copied because views into the line have no terminating null, which C strings
  // need.
  explicit Argv(std::string_view line) {
    for (std::string_view w : kiv_large::split(line)) words.emplace_back(w);
    // A second loop, begun only when words is complete: growing the vector moves its strings, and
    // a short string keeps its characters inside itself, so pointers taken earlier would dangle.
    for (const std::string& w : words) pointers.push_back(w.c_str());
  }
  int argc() const { return static_cast<int>(pointers.size()); }
  const char* const* argv() const { return pointers.data(); }
};

// Parser is only declared here, so the default deleter could not delete it; destroy, defined
// beside the parser, does it.
struct ParserDeleter {
  void operator()(kiv_peer::Parser* p) const { kiv_peer::destroy(p); }
};
using ParserPtr = std::unique_ptr<kiv_peer::Parser, ParserDeleter>;

// Reads leading digits and gives 0 when there are none.
std::size_t number(std::string_view s) {
  std::size_t value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

// Compares only acceptance, not the values parsed: each line gets a parser of its own, so no state
// passes from one line to the next. One difference is enough for exit status 1.
int check() {
  int failures = 0;
  for (std::size_t i = 0; i < kiv_peer::kLineCount; ++i) {
    const auto& c = kiv_peer::kLines[i];
    const Argv a(c.line);
    const bool accepted = kiv_peer::parse_fresh(a.argc(), a.argv());
    // An expected text that starts with "!" stands for an error, so the peer must reject that
    // line.
    const bool expected = !c.expected.starts_with('!');
    if (accepted != expected) {
      ++failures;
      std::printf("%s %s `%.*s`, which the engine %s\n", kiv_peer::kPeerName, accepted ? "accepts" : "rejects",
                  static_cast<int>(c.line.size()), c.line.data(), expected ? "accepts" : "rejects");
    }
  }
  std::printf("%s: %zu lines, %d accepted or rejected otherwise than by the engine\n", kiv_peer::kPeerName,
              kiv_peer::kLineCount, failures);
  return failures == 0 ? 0 : 1;
}

// Any word other than "fresh" selects the parser built once. The line is split before the loop, so
// the repeated work is the parsing alone, with building included for "fresh".
int profile(std::string_view how, std::size_t n, std::size_t line) {
  if (line >= kiv_peer::kLineCount) return 2;
  const Argv a(kiv_peer::kLines[line].line);
  std::size_t ok = 0;
  if (how == "fresh") {
    for (std::size_t i = 0; i < n; ++i)
      if (kiv_peer::parse_fresh(a.argc(), a.argv())) ++ok;
  } else {
    // Built outside the loop, so its cost is paid once however large N is.
    const ParserPtr p(kiv_peer::build());
    for (std::size_t i = 0; i < n; ++i)
      if (kiv_peer::parse_built(*p, a.argc(), a.argv())) ++ok;
  }
  std::printf("%zu successful parses\n", ok);
  return 0;
}

// Prints two counts for each line: building, parsing and destroying together, then a parse with
// the parser already there.
int allocations() {
  const ParserPtr p(kiv_peer::build());
  for (std::size_t i = 0; i < kiv_peer::kLineCount; ++i) {
    // Made before either scope opens, so the copied words are in neither count.
    const Argv a(kiv_peer::kLines[i].line);
    kiv_peer::parse_built(*p, a.argc(), a.argv());  // a first parse sizes what later ones reuse
    kiv_bench::AllocationScope fresh;
    kiv_peer::parse_fresh(a.argc(), a.argv());
    // Read before the second scope opens and the next parse runs, so that parse cannot add to it.
    const auto fresh_count = fresh.count();
    kiv_bench::AllocationScope built;
    kiv_peer::parse_built(*p, a.argc(), a.argv());
    std::printf("%zu\t%llu\t%llu\n", i, static_cast<unsigned long long>(fresh_count),
                static_cast<unsigned long long>(built.count()));
  }
  return 0;
}

int bench(int argc, char** argv) {
  // Static, so the lambdas below can use it without capturing it and it lives until the benchmarks
  // have run. All the built benchmarks share this one parser.
  static const ParserPtr parser(kiv_peer::build());
  for (std::size_t i = 0; i < kiv_peer::kLineCount; ++i) {
    // The index is captured by value because the lambda runs only after this loop has ended. The
    // words are prepared before the timed loop.
    benchmark::RegisterBenchmark(("fresh/" + std::to_string(i)).c_str(), [i](benchmark::State& state) {
      const Argv a(kiv_peer::kLines[i].line);
      for (auto _ : state) {
        bool ok = kiv_peer::parse_fresh(a.argc(), a.argv());
        benchmark::DoNotOptimize(ok);
      }
    });
    benchmark::RegisterBenchmark(("built/" + std::to_string(i)).c_str(), [i](benchmark::State& state) {
      const Argv a(kiv_peer::kLines[i].line);
      for (auto _ : state) {
        bool ok = kiv_peer::parse_built(*parser, a.argc(), a.argv());
        benchmark::DoNotOptimize(ok);
      }
    });
  }
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows; anything left over is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "check";
  if (mode == "check") return check();
  if (mode == "allocs") return allocations();
  if (mode == "profile" && argc == 5) return profile(argv[2], number(argv[3]), number(argv[4]));
  if (mode == "bench") {
    // The program's name moves over the mode word, so that the shifted array again starts with it:
    // "PEER bench FLAG" reaches bench as "PEER FLAG".
    argv[1] = argv[0];
    return bench(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "usage: PEER check | allocs | profile fresh|built N LINE | bench [FLAGS...]\n");
  return 2;
}
