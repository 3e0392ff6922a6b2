// The driver of the generated grammars (see gen_grammar.py).
//
//   kiv_large check                       every line of every grammar gives what the generator says
//   kiv_large lines                       grammar, line index, what, line (tab-separated)
//   kiv_large allocs                      grammar, line index, allocations of one parse, what the record needs
//   kiv_large shapes                      grammar, commands, flags and options, positionals, levels
//   kiv_large profile GRAMMAR N LINE      parses one line N times, for callgrind
//   kiv_large floor N LINE                copies one line of `large` to owned words N times, for callgrind
//   kiv_large bench [BENCHMARK_FLAGS...]  time per parse of every line (Google Benchmark)
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_count.hpp"
#include "large/grammar.hpp"

namespace {

using kiv_large::Grammar;
using kiv_large::split;

std::size_t number(std::string_view s) {
  std::size_t value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

const Grammar* find(std::string_view name) {
  for (const Grammar* g : kiv_large::grammars())
    if (g->name == name) return g;
  return nullptr;
}

int check() {
  int failures = 0;
  std::size_t lines = 0;
  for (const Grammar* g : kiv_large::grammars()) {
    for (const auto& c : g->lines) {
      const auto words = split(c.line);
      const std::string got = g->shown(words);
      ++lines;
      if (got != c.expected) {
        ++failures;
        std::printf("%.*s: `%.*s`\n  expected %.*s\n  got      %s\n", static_cast<int>(g->name.size()),
                    g->name.data(), static_cast<int>(c.line.size()), c.line.data(),
                    static_cast<int>(c.expected.size()), c.expected.data(), got.c_str());
      }
    }
  }
  std::printf("%zu lines, %d differ from what the generator says\n", lines, failures);
  return failures == 0 ? 0 : 1;
}

int list_lines() {
  for (const Grammar* g : kiv_large::grammars())
    for (std::size_t i = 0; i < g->lines.size(); ++i)
      std::printf("%.*s\t%zu\t%.*s\t%.*s\n", static_cast<int>(g->name.size()), g->name.data(), i,
                  static_cast<int>(g->lines[i].what.size()), g->lines[i].what.data(),
                  static_cast<int>(g->lines[i].line.size()), g->lines[i].line.data());
  return 0;
}

int allocations() {
  for (const Grammar* g : kiv_large::grammars()) {
    for (std::size_t i = 0; i < g->lines.size(); ++i) {
      const auto words = split(g->lines[i].line);
      std::uint64_t count = 0;
      {
        kiv_bench::AllocationScope scope;
        const bool ok = g->parse(words);
        count = scope.count();
        benchmark::DoNotOptimize(ok);
      }
      std::printf("%.*s\t%zu\t%llu\t%ld\n", static_cast<int>(g->name.size()), g->name.data(), i,
                  static_cast<unsigned long long>(count), g->needed(words));
    }
  }
  return 0;
}

int profile(std::string_view name, std::size_t n, std::size_t line) {
  const Grammar* g = find(name);
  if (g == nullptr || line >= g->lines.size()) return 2;
  const auto words = split(g->lines[line].line);
  std::size_t ok = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (g->parse(words)) ++ok;
  std::printf("%zu successful parses\n", ok);
  return 0;
}

int shapes() {
  for (const Grammar* g : kiv_large::grammars())
    std::printf("%.*s\t%zu\t%zu\t%zu\t%zu\n", static_cast<int>(g->name.size()), g->name.data(), g->commands, g->named,
                g->positionals, g->levels);
  return 0;
}

// The floor a parse is held against: the least a caller that wants owned
// words pays, one vector and the strings past their small buffer.
[[gnu::noinline]] std::size_t copy_floor(std::span<const std::string_view> words) {
  const std::vector<std::string> copy(words.begin(), words.end());
  benchmark::DoNotOptimize(copy.data());
  return copy.size();
}

int floor_run(std::size_t n, std::size_t line) {
  const Grammar* g = find("large");
  if (g == nullptr || line >= g->lines.size()) return 2;
  const auto words = split(g->lines[line].line);
  std::size_t total = 0;
  for (std::size_t i = 0; i < n; ++i) total += copy_floor(words);
  std::printf("%zu words copied\n", total);
  return 0;
}

void parse_one(benchmark::State& state, const Grammar* g, std::size_t line) {
  const auto words = split(g->lines[line].line);
  for (auto _ : state) {
    bool ok = g->parse(words);
    benchmark::DoNotOptimize(ok);
  }
}

int bench(int argc, char** argv) {
  for (const Grammar* g : kiv_large::grammars())
    for (std::size_t i = 0; i < g->lines.size(); ++i)
      benchmark::RegisterBenchmark((std::string(g->name) + "/" + std::to_string(i)).c_str(), parse_one, g, i);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "check";
  if (mode == "check") return check();
  if (mode == "lines") return list_lines();
  if (mode == "allocs") return allocations();
  if (mode == "shapes") return shapes();
  if (mode == "floor" && argc == 4) return floor_run(number(argv[2]), number(argv[3]));
  if (mode == "profile" && argc == 5) return profile(argv[2], number(argv[3]), number(argv[4]));
  if (mode == "bench") {
    argv[1] = argv[0];
    return bench(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "usage: kiv_large check | lines | shapes | allocs | profile GRAMMAR N LINE | floor N LINE | bench [FLAGS...]\n");
  return 2;
}
