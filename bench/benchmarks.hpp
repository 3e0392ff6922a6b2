#pragma once

#include <cstddef>
#include <string>

namespace kiv_bench {

// Registers every benchmark of this binary with Google Benchmark.
void register_benchmarks();

// Names shared by the registrations and the summary.
inline const std::string kParseSpan = "parse_span/";
inline const std::string kParseVector = "parse_vector/";
inline const std::string kCopyFloor = "copy_floor/";
inline const std::string kScaleNewAlarm = "scale_new_alarm/";
inline const std::string kScaleContextSave = "scale_context_save/";
inline const std::string kScaleFloor = "scale_copy_floor/";
inline constexpr std::size_t kScaleSizes[] = {10, 1'000, 100'000, 1'000'000};

}  // namespace kiv_bench
