// How many heap blocks a parsed record cannot do without: one per owned
// string too long for the small-string buffer, one per non-empty list, and
// what a path keeps. The parse benchmarks compare the allocations they count
// with this, so any allocation the parser makes for itself shows up as the
// difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/records.hpp"

namespace kiv_bench {

class NeededAllocations {
 public:
  std::size_t count() const noexcept { return count_; }

  bool operator()(std::string_view, const std::string& text) {
    count_ += needs_heap(text) ? 1u : 0u;
    return true;
  }
  bool operator()(std::string_view, bool) { return true; }
  bool operator()(std::string_view, std::uint64_t) { return true; }
  bool operator()(std::string_view, std::uint32_t) { return true; }
  bool operator()(std::string_view, const std::filesystem::path& path) {
    count_ += needs_heap(path.native()) ? 1u : 0u;
    // libstdc++ keeps a separate component list once a path has more than one
    // element ("a/b"); a single file name is stored without one.
    if (std::distance(path.begin(), path.end()) > 1) ++count_;
    return true;
  }
  bool operator()(std::string_view, const std::vector<std::string>& list) {
    if (!list.empty()) ++count_;
    for (const std::string& text : list) count_ += needs_heap(text) ? 1u : 0u;
    return true;
  }
  template <class T>
  bool operator()(std::string_view name, const std::optional<T>& value) {
    return value ? (*this)(name, *value) : true;
  }
  bool operator()(std::string_view, const cli::LiveCommands& command) {
    add(command);
    return true;
  }

  template <class Variant>
  void add(const Variant& command) {
    std::visit(
        [this](const auto& record) {
          argwright::for_each_field(record, [this](const argwright::FieldInfo& info, const auto& field) {
            return (*this)(info.name, field);
          });
        },
        command);
  }

 private:
  static bool needs_heap(const std::string& text) noexcept { return text.size() > std::string().capacity(); }
  std::size_t count_ = 0;
};

inline std::size_t needed_allocations(const cli::Cli& cli) {
  NeededAllocations needed;
  if (cli.command) needed.add(*cli.command);
  return needed.count();
}

}  // namespace kiv_bench
