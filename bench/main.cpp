// Runs the benchmarks, then prints a Markdown summary of the figures that
// the goals are stated in: per-list parse times against the copy floor,
// allocations against what the records need, and time per word as lists grow.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "benchmarks.hpp"
#include "cases.hpp"

namespace {

// What the summary keeps of one benchmark, with the time already converted to nanoseconds whatever
// unit the run reported.
struct Figures {
  double real_ns = 0;
  std::map<std::string, double> counters;

  // An absent counter stays distinct from one that is 0. print_summary relies on this: a list
  // without "needed" is treated as one that fails.
  std::optional<double> counter(const std::string& name) const {
    const auto it = counters.find(name);
    return it == counters.end() ? std::nullopt : std::optional(it->second);
  }
};

// The factor that turns a time in the given unit into nanoseconds: 2.5 microseconds times 1e3 is
// 2500.
double to_ns(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1;
    case benchmark::kMicrosecond: return 1e3;
    case benchmark::kMillisecond: return 1e6;
    case benchmark::kSecond: return 1e9;
  }
  return 1;
}

// Shows runs as the console reporter does and keeps one set of figures per
// benchmark: the median when repetitions were asked for, the run otherwise.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // A reporter handed to RunSpecifiedBenchmarks does not see the colour flag;
  // colour goes to terminals only, so piped output stays plain text.
  SummaryReporter()
      : ConsoleReporter(isatty(STDOUT_FILENO) == 1 ? OO_ColorTabular : OO_Tabular) {}

  // Stores figures under the run's name, which has no aggregate suffix, so a median lands on the
  // same key as the single runs and replaces them.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      // Failed runs and aggregates such as mean or standard deviation are not stored, though the
      // console still shows them.
      if (run.error_occurred || (aggregate && run.aggregate_name != "median")) continue;
      const std::string name = run.run_name.str();
      // Once a median is stored, a single run must not overwrite it.
      if (!aggregate && repeated_.contains(name)) continue;
      if (aggregate) repeated_[name] = true;
      Figures f;
      f.real_ns = run.GetAdjustedRealTime() * to_ns(run.time_unit);
      for (const auto& [key, counter] : run.counters) f.counters[key] = counter.value;
      figures_[name] = f;
    }
    // The base class does the printing; without this call the console would show no results.
    ConsoleReporter::ReportRuns(runs);
  }

  // Gives null for a benchmark that did not run, for instance one left out by a filter. The
  // pointer refers into the map, so it is good as long as the reporter is.
  const Figures* find(const std::string& name) const {
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Figures> figures_;
  // Names whose median has been stored; used as a set, since only true is ever written.
  std::map<std::string, bool> repeated_;
};

std::string fixed(double value, int decimals = 1) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Gives a dash both for a missing benchmark and for a missing counter, so a table cell never shows
// 0 for something not measured.
std::string count_of(const Figures* f, const std::string& counter) {
  if (f == nullptr) return "-";
  const auto value = f->counter(counter);
  return value ? fixed(*value, 0) : "-";
}

// Takes a copy, so sorting leaves the caller's list in its order. With an even number of values it
// averages the middle two: 1, 2, 3, 10 gives 2.5. An empty list gives 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

const char* verdict(bool met) { return met ? "met" : "**missed**"; }

// Finds each figure by joining a prefix and the argument list, so these names must match the
// registered ones exactly; a mismatch looks like a benchmark that did not run.
void print_summary(const SummaryReporter& r, std::ostream& out) {
  using namespace kiv_bench;
  out << "\n## Parse, per argument list\n\n"
      << "Times in ns per call. `allocs` counts heap allocations of one `parse_args(span)` call; `needed` is what "
         "the record it returns must own (owned strings past the small-string buffer, non-empty lists).\n\n"
      << "| argument list | span | vector | copy floor | span / floor | allocs | needed |\n"
      << "|---|---:|---:|---:|---:|---:|---:|\n";
  std::vector<double> spans, vectors, floors, ratios;
  std::vector<std::string> errors;  // lists that fail (the unknown command), reported on their own
  // Starts true and is cleared by the first list that allocates more than it needs; one such list
  // misses the goal.
  bool allocations_met = true;
  double worst_ratio = 0;
  std::string worst_list;
  for (std::string_view c : kCases) {
    const std::string line(c);
    const Figures* span = r.find(kParseSpan + line);
    const Figures* vector = r.find(kParseVector + line);
    const Figures* floor = r.find(kCopyFloor + line);
    // A row needs all three figures, as the ratio divides one by another. Lists with any of them
    // missing are left out of the medians too.
    if (span == nullptr || vector == nullptr || floor == nullptr) continue;
    // No "needed" counter means there was no record to own anything, so the list goes to the table
    // of failing lists.
    if (!span->counter("needed")) {
      errors.push_back(line);
      continue;
    }
    spans.push_back(span->real_ns);
    vectors.push_back(vector->real_ns);
    floors.push_back(floor->real_ns);
    // Each list is held against its own floor: 300 ns over a floor of 150 ns gives 2.
    ratios.push_back(span->real_ns / floor->real_ns);
    if (ratios.back() > worst_ratio) {
      worst_ratio = ratios.back();
      worst_list = line;
    }
    const auto allocs = span->counter("allocs");
    const auto needed = span->counter("needed");
    if (allocs && needed && *allocs > *needed) allocations_met = false;
    out << "| `" << line << "` | " << fixed(span->real_ns) << " | " << fixed(vector->real_ns) << " | "
        << fixed(floor->real_ns) << " | " << fixed(ratios.back(), 2) << " | " << count_of(span, "allocs") << " | "
        << fixed(needed.value_or(0), 0) << " |\n";
  }
  // Without one complete list there are no medians to judge, so the rest of the summary, goals
  // included, is not printed.
  if (spans.empty()) return;
  const double median_span = median(spans);
  const double median_floor = median(floors);
  out << "| **median** | **" << fixed(median_span) << "** | **" << fixed(median(vectors)) << "** | **"
      << fixed(median_floor) << "** | **" << fixed(median(ratios), 2) << "** | | |\n\n";
  // The median of the ratios, which need not equal the median span divided by the median floor:
  // the two medians may come from different lists.
  const double median_ratio = median(ratios);

  if (!errors.empty()) {
    out << "Lists that fail, left out of the median above: an error owns its message, and this one also "
           "searches the command names for a suggestion.\n\n"
        << "| argument list | span | copy floor | span / floor | allocs |\n|---|---:|---:|---:|---:|\n";
    for (const std::string& line : errors) {
      // No null checks are needed: a list enters errors only after all its figures were found.
      const Figures* span = r.find(kParseSpan + line);
      const Figures* floor = r.find(kCopyFloor + line);
      out << "| `" << line << "` | " << fixed(span->real_ns) << " | " << fixed(floor->real_ns) << " | "
          << fixed(span->real_ns / floor->real_ns, 2) << " | " << count_of(span, "allocs") << " |\n";
    }
    out << "\n";
  }

  if (const Figures* all = r.find("parse_all/span")) {
    const Figures* all_vector = r.find("parse_all/vector");
    const Figures* all_floor = r.find("copy_floor_all");
    // The counter is in seconds, hence the factor 1e9 to nanoseconds.
    out << "All " << kCases.size() << " lists in turn, per list: span " << fixed(all->counter("per_list").value_or(0) * 1e9)
        << " ns";
    if (all_vector) out << ", vector " << fixed(all_vector->counter("per_list").value_or(0) * 1e9) << " ns";
    if (all_floor) out << ", copy floor " << fixed(all_floor->counter("per_list").value_or(0) * 1e9) << " ns";
    out << ".\n\n";
  }

  const Figures* root = r.find("build_root_command");
  const Figures* text = r.find("to_text/new-alarm 1000 words");
  if (root) out << "`build_root_command`: " << fixed(root->real_ns, 2) << " ns, " << count_of(root, "allocs")
                << " allocations.\n\n";
  if (text)
    out << "`to_text` of new-alarm with 1,000 message words (" << count_of(text, "text_bytes") << " bytes): "
        << fixed(text->real_ns / 1e3, 2) << " us, " << count_of(text, "allocs") << " allocations.\n\n";

  out << "## Scaling with the length of a trailing list\n\n"
      << "Time per word in ns; `allocs` per call.\n\n"
      << "| words | new-alarm selfid 120 ... | allocs | live context-save selfid ... | allocs | copy floor |\n"
      << "|---:|---:|---:|---:|---:|---:|\n";
  // Unlike the first table, this one prints a row for each size even if a benchmark did not run;
  // its cells then hold dashes.
  for (std::size_t n : kScaleSizes) {
    const std::string size = std::to_string(n);
    const Figures* alarm = r.find(kScaleNewAlarm + size);
    const Figures* save = r.find(kScaleContextSave + size);
    const Figures* floor = r.find(kScaleFloor + size);
    auto per_word = [](const Figures* f) {
      return f ? fixed(f->counter("per_word").value_or(0) * 1e9, 2) : std::string("-");
    };
    out << "| " << size << " | " << per_word(alarm) << " | " << count_of(alarm, "allocs") << " | " << per_word(save)
        << " | " << count_of(save, "allocs") << " | " << per_word(floor) << " |\n";
  }

  out << "\n## Goals\n\n"
      << "| goal | figure | verdict |\n|---|---|---|\n"
      << "| median `parse_args` over the lists <= 1 us | " << fixed(median_span) << " ns | "
      << verdict(median_span <= 1000) << " |\n"
      << "| median over the lists of parse / copy floor <= 3x | " << fixed(median_ratio, 2) << "x | "
      << verdict(median_ratio <= 3) << " |\n"
      << "| no list worse than 5x its copy floor | " << fixed(worst_ratio, 2) << "x (`" << worst_list << "`) | "
      << verdict(worst_ratio <= 5) << " |\n"
      << "| allocations per parse: none beyond what the record owns (0 without a trailing list, 1 for a "
         "non-empty one) | every list | "
      << verdict(allocations_met) << " |\n";
  if (root) {
    // A missing counter becomes -1, so it shows as missed and cannot pass for zero allocations.
    const double allocs = root->counter("allocs").value_or(-1);
    out << "| `build_root_command` allocates nothing | " << fixed(allocs, 0) << " | " << verdict(allocs == 0) << " |\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Registration comes before the run, which can only pick from benchmarks already registered.
  kiv_bench::register_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The summary is drawn from the reporter's stored figures, so it has to follow the run that
  // fills them.
  print_summary(reporter, std::cout);
  benchmark::Shutdown();
  return 0;
}
