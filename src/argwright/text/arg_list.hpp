// A read-only view of an argument list, whatever container the caller holds.
//
// Callers hand the engine a `std::vector<std::string>`, a list of string
// views, or `argc`/`argv`. Copying those into one representation would cost
// an allocation per parse, so the view keeps a pointer to the caller's
// elements and reads words through it. The caller's list must outlive the view
// and everything that refers to its words (matches, not records: records own
// their texts).
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace argwright {

class ArgList {
 public:
  constexpr ArgList() = default;
  constexpr ArgList(std::span<const std::string> words) noexcept  // NOLINT(google-explicit-constructor)
      : data_(words.data()), size_(words.size()), rep_(Rep::kStrings) {}
  constexpr ArgList(std::span<const std::string_view> words) noexcept  // NOLINT(google-explicit-constructor)
      : data_(words.data()), size_(words.size()), rep_(Rep::kViews) {}
  // Containers convert to a span and the span to a view: two steps, which
  // an implicit conversion does not take, so the common ones get their own.
  constexpr ArgList(const std::vector<std::string>& words) noexcept  // NOLINT(google-explicit-constructor)
      : ArgList(std::span<const std::string>(words)) {}
  constexpr ArgList(const std::vector<std::string_view>& words) noexcept  // NOLINT(google-explicit-constructor)
      : ArgList(std::span<const std::string_view>(words)) {}
  // Matches view the words: a temporary list would be gone before they are read.
  ArgList(std::vector<std::string>&&) = delete;
  ArgList(std::vector<std::string_view>&&) = delete;
  ArgList(std::span<const char* const> words) noexcept  // NOLINT(google-explicit-constructor)
      : data_(words.data()), size_(words.size()), rep_(Rep::kCStrings) {}
  // `main`'s arguments; a negative count or a null `argv` is an empty list.
  ArgList(int argc, const char* const* argv) noexcept
      : ArgList(std::span<const char* const>(argv, argc > 0 && argv != nullptr ? static_cast<std::size_t>(argc) : 0)) {}

  constexpr std::size_t size() const noexcept { return size_; }
  constexpr bool empty() const noexcept { return size_ == 0; }

  [[gnu::always_inline]] std::string_view operator[](std::size_t i) const noexcept {
    switch (rep_) {
      case Rep::kStrings: return static_cast<const std::string*>(data_)[i];
      case Rep::kViews: return static_cast<const std::string_view*>(data_)[i];
      case Rep::kCStrings: {
        const char* w = static_cast<const char* const*>(data_)[i];
        return w ? std::string_view(w) : std::string_view{};
      }
    }
    return {};
  }

 private:
  enum class Rep : unsigned char { kStrings, kViews, kCStrings };
  const void* data_ = nullptr;
  std::size_t size_ = 0;
  Rep rep_ = Rep::kViews;
};

}  // namespace argwright
