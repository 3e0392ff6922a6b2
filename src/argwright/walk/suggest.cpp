#include "argwright/walk/suggest.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "argwright/check/command.hpp"
#include "argwright/check/builtin_commands.hpp"

namespace argwright {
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

// Bytes counted in 32 classes by their low five bits: each letter has a
// class of its own (the same for both cases), and other bytes share
// classes, which can only make the count of shared bytes larger. That is all the bound below
// needs: it must never be smaller than the true count.
using ByteClasses = std::array<unsigned char, 32>;

ByteClasses classes_of(std::string_view folded) noexcept {
  ByteClasses counts{};
  for (char c : folded) ++counts[static_cast<unsigned char>(c) & 31u];
  return counts;
}

// The Jaro similarity of two words when all of `common` letters match in
// order: no pair of words sharing at most `common` letters scores more.
// Computed with the same operations as jaro_similarity, each of which is
// monotonic in the number of matches and gives 1 for no transposition, so
// the bound holds for the rounded results too.
double jaro_bound(std::size_t common, std::size_t a_size, std::size_t b_size) noexcept {
  if (common == 0) return 0.0;
  const double m = static_cast<double>(common);
  return (m / static_cast<double>(a_size) + m / static_cast<double>(b_size) + m / m) / 3.0;
}

// The search for the nearest candidate. Most candidates of a mistyped word
// share too few letters with it to pass the threshold or the best so far,
// and a count of shared letters (a few operations a letter) rules them out
// before the similarity's quadratic match.
class Nearest {
 public:
  explicit Nearest(std::string_view word) noexcept : word_(word), word_classes_(classes_of(word_.view())) {
    for (std::size_t c = 0; c < word_classes_.size(); ++c)
      if (word_classes_[c] != 0) word_mask_ |= std::uint32_t{1} << c;
  }

  void consider(std::string_view candidate) noexcept {
    const std::size_t a_size = word_.size;
    const std::size_t b_size = std::min(candidate.size(), kMaxLength);
    if (a_size != 0 && b_size != 0) {
      if (jaro_bound(std::min(a_size, b_size), a_size, b_size) <= best_score_) return;
      // An ASCII letter's class is the same in either case, so the
      // candidate is counted as it is, unfolded. First the letters in any
      // class of the word's (a cheap bound, duplicates counted), then, only
      // for a candidate that passes, each class at most as often as in the
      // word.
      std::size_t in_classes = 0;
      for (std::size_t i = 0; i < b_size; ++i)
        in_classes += (word_mask_ >> (static_cast<unsigned char>(candidate[i]) & 31u)) & 1u;
      if (jaro_bound(in_classes, a_size, b_size) <= best_score_) return;
      ByteClasses left = word_classes_;
      std::size_t common = 0;
      for (std::size_t i = 0; i < b_size; ++i) {
        unsigned char& n = left[static_cast<unsigned char>(candidate[i]) & 31u];
        if (n != 0) {
          --n;
          ++common;
        }
      }
      if (jaro_bound(common, a_size, b_size) <= best_score_) return;
    }
    const Folded folded(candidate);
    const double score = jaro_similarity(word_.view(), folded.view());
    if (score > best_score_) {
      best_score_ = score;
      best_ = candidate;
    }
  }

  std::optional<std::string_view> best() const noexcept { return best_; }

 private:
  Folded word_;
  ByteClasses word_classes_;
  std::uint32_t word_mask_ = 0;  // the classes word_classes_ counts
  std::optional<std::string_view> best_;
  double best_score_ = kThreshold;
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
  Nearest nearest(word);
  for (std::string_view candidate : candidates) nearest.consider(candidate);
  return nearest.best();
}

std::optional<std::string_view> nearest_subcommand(std::string_view word, const Command& cmd) noexcept {
  Nearest nearest(word);
  for (const Command& sub : cmd.subcommands)
    if (!sub.hidden) nearest.consider(sub.name);
  // Only a command with sub-commands has the help command.
  if (cmd.has_subcommands()) nearest.consider(kHelpCommand.name);
  return nearest.best();
}

}  // namespace argwright
