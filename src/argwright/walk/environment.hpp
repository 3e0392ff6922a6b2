// The environment a parse reads its fallbacks from (`Arg::env`).
//
// The parser reads no process state: a program passes its own environment
// (`argwright::run` and `argwright::parse_record` with `Environment::of_process()`
// do), a test passes the entries it wants, and a parse stays pure and safe
// on any number of threads.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace argwright {

class Environment {
 public:
  // No variables at all.
  constexpr Environment() = default;
  // "NAME=value" entries up to a null pointer, as `environ` holds them.
  explicit constexpr Environment(const char* const* entries) noexcept : c_entries_(entries) {}
  // "NAME=value" entries.
  explicit constexpr Environment(std::span<const std::string_view> entries) noexcept : entries_(entries) {}

  // The process's own variables, read when a lookup is made.
  static Environment of_process() noexcept;

  // The value of `name`, the first entry that sets it; nothing when no entry does.
  std::optional<std::string_view> get(std::string_view name) const noexcept {
    if (name.empty()) return std::nullopt;
    if (c_entries_ != nullptr) {
      for (const char* const* e = c_entries_; *e != nullptr; ++e)
        if (auto value = value_of(*e, name)) return value;
    }
    for (const std::string_view entry : entries_)
      if (auto value = value_of(entry, name)) return value;
    return std::nullopt;
  }

 private:
  static constexpr std::optional<std::string_view> value_of(std::string_view entry, std::string_view name) noexcept {
    if (entry.size() > name.size() && entry[name.size()] == '=' && entry.starts_with(name))
      return entry.substr(name.size() + 1);
    return std::nullopt;
  }

  const char* const* c_entries_ = nullptr;
  std::span<const std::string_view> entries_;
};

// No variables at all, the default of the calls that take an environment:
// a default argument that names it builds no temporary at each call.
inline constexpr Environment kNoVariables{};

}  // namespace argwright
