#include "cmdline/suggest.hpp"

#include <algorithm>
#include <array>

namespace cmdline {
namespace {
constexpr double kThreshold = 0.7;
// Names longer than this are compared on their first kMaxLength bytes; no
// declared name comes close, and it bounds the work on hostile input.
constexpr std::size_t kMaxLength = 64;

char fold(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `word`'s compared prefix with ASCII letters in lower case.
struct Folded {
  std::array<char, kMaxLength> chars;  // only [0, size) is written and read
  std::size_t size = 0;

  explicit Folded(std::string_view word) noexcept : size(std::min(word.size(), kMaxLength)) {
    for (std::size_t i = 0; i < size; ++i) chars[i] = fold(word[i]);
  }
  std::string_view view() const noexcept { return {chars.data(), size}; }
};

}  // namespace

double jaro_similarity(std::string_view a, std::string_view b) noexcept {
  a = a.substr(0, kMaxLength);
  b = b.substr(0, kMaxLength);
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;
  if (a == b) return 1.0;
  const std::size_t window = std::max(a.size(), b.size()) / 2 - (std::max(a.size(), b.size()) >= 2 ? 1 : 0);
  std::array<bool, kMaxLength> a_matched{};
  std::array<bool, kMaxLength> b_matched{};
  std::size_t matches = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t lo = i > window ? i - window : 0;
    const std::size_t hi = std::min(b.size(), i + window + 1);
    for (std::size_t j = lo; j < hi; ++j) {
      if (b_matched[j] || a[i] != b[j]) continue;
      a_matched[i] = b_matched[j] = true;
      ++matches;
      break;
    }
  }
  if (matches == 0) return 0.0;
  std::size_t half_transpositions = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++half_transpositions;
    ++j;
  }
  const double m = static_cast<double>(matches);
  const double t = static_cast<double>(half_transpositions / 2);
  return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) + (m - t) / m) / 3.0;
}

std::optional<std::string_view> nearest_name(std::string_view word,
                                             std::span<const std::string_view> candidates) noexcept {
  // Compared with case folded, a name typed in the wrong case scores 1.
  std::optional<std::string_view> best;
  double best_score = kThreshold;
  const Folded folded_word(word);
  for (std::string_view candidate : candidates) {
    const double score = jaro_similarity(folded_word.view(), Folded(candidate).view());
    if (score > best_score) {
      best_score = score;
      best = candidate;
    }
  }
  return best;
}

}  // namespace cmdline
