// Test helper: random records of every alternative, with values chosen to
// break an argument list that is put together carelessly: texts that read as
// options or as `--`, empty texts, command words, quotes, line feeds, control
// characters, non-ASCII, the largest numbers, paths with any bytes but NUL,
// trailing lists whose words look like options, and values equal to their
// argument's default.
//
// Every record it makes can be written as an argument list: texts are valid
// UTF-8 without NUL, paths are not empty, and once an optional positional is
// absent every later positional is absent too (positionals fill in order).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/records.hpp"
#include "argwright/check/command.hpp"

namespace test_support {

inline constexpr std::array<std::string_view, 40> kHostileTexts = {
    "", "-", "--", "---", "-5", "-x", "-h", "-V", "--help", "--version", "-h=x", "--period=600", "--period",
    "--all", "--message", "-m", "help", "live", "start", "poll", "kiv", "a b", " ", "it's", "\"quoted\"", "'",
    "line\nfeed", "\r\n", "tab\there", "\x1b[31mred", "\x7f", "$(echo no)", "`echo no`", "*", "~", "#", "=",
    "ünïcödé ✓", "日本語 🎉", "e\xcc\x81",  // e and a combining acute accent
};

class RecordGenerator {
 public:
  explicit RecordGenerator(std::uint64_t seed) : rng_(seed) {}

  cli::Commands command() {
    cli::Commands out;
    fill_alternative(out);
    return out;
  }

  // A valid UTF-8 text without NUL: one of the hostile texts, or a mix of
  // characters from every UTF-8 length.
  std::string text() {
    if (chance(2, 3)) return std::string(kHostileTexts[below(kHostileTexts.size())]);
    std::string out;
    for (std::size_t n = below(9); n > 0; --n) {
      switch (below(6)) {
        case 0: append_utf8(out, static_cast<char32_t>(1 + below(0x1F))); break;  // control, not NUL
        case 1: out += '-'; break;
        case 2: append_utf8(out, static_cast<char32_t>(0x20 + below(0x5F))); break;
        case 3: append_utf8(out, static_cast<char32_t>(0x80 + below(0x780))); break;
        case 4: append_utf8(out, static_cast<char32_t>(0xE000 + below(0x2000))); break;
        default: append_utf8(out, static_cast<char32_t>(0x10000 + below(0x100000))); break;
      }
    }
    return out;
  }

  // A non-empty path: a hostile text, or bytes that need not be UTF-8.
  std::filesystem::path path() {
    std::string bytes = text();
    if (bytes.empty() || chance(1, 2)) {
      bytes.clear();
      for (std::size_t n = 1 + below(8); n > 0; --n) bytes += static_cast<char>(1 + below(255));
    }
    return std::filesystem::path(bytes);
  }

  std::uint64_t number(std::uint64_t max) {
    constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();
    const std::array<std::uint64_t, 6> edges = {0, 1, 9, kU32Max, kU32Max + 1, std::numeric_limits<std::uint64_t>::max()};
    const std::uint64_t n = chance(1, 2) ? edges[below(edges.size())] : rng_();
    return n <= max ? n : n % (max + 1);
  }

 private:
  bool chance(std::uint64_t in, std::uint64_t of) { return below(of) < in; }
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  static void append_utf8(std::string& out, char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // surrogates are not characters
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // Picks one alternative of `Variant` and fills it.
  template <class Variant>
  void fill_alternative(Variant& out) {
    constexpr std::size_t kCount = std::variant_size_v<typename Variant::variant>;
    const std::size_t pick = below(kCount);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((I == pick ? fill_record(out.template emplace<I>(), Variant::kCommands[I]) : void()), ...);
    }(std::make_index_sequence<kCount>{});
  }

  template <class Record>
  void fill_record(Record& record, const argwright::Command& command) {
    bool positional_absent = false;
    argwright::for_each_field(record, [&](const argwright::FieldInfo& info, auto& field) {
      using Field = std::remove_cvref_t<decltype(field)>;
      if constexpr (std::is_same_v<Field, cli::LiveCommands>) {
        fill_alternative(field);
      } else {
        fill(*info.arg, field, positional_absent);
      }
      return true;
    }, &command);
  }

  void fill(const argwright::Arg&, bool& field, bool&) { field = chance(1, 2); }

  void fill(const argwright::Arg& arg, std::string& field, bool&) {
    field = arg.has_default && chance(1, 4) ? std::string(arg.default_text) : text();
  }

  template <class Number>
    requires std::is_unsigned_v<Number>
  void fill(const argwright::Arg& arg, Number& field, bool&) {
    if (arg.has_default && chance(1, 4)) {
      field = static_cast<Number>(argwright::opening_of(arg).number);
    } else {
      field = static_cast<Number>(number(std::numeric_limits<Number>::max()));
    }
  }

  void fill(const argwright::Arg&, std::filesystem::path& field, bool&) { field = path(); }

  void fill(const argwright::Arg& arg, std::vector<std::string>& field, bool& positional_absent) {
    if (positional_absent) return;
    for (std::size_t n = below(5); n > 0; --n) field.push_back(text());
    if (field.empty() && arg.is_positional()) positional_absent = true;
  }

  template <class T>
  void fill(const argwright::Arg& arg, std::optional<T>& field, bool& positional_absent) {
    const bool positional = arg.is_positional();
    if ((positional && positional_absent) || chance(1, 3)) {
      positional_absent = positional_absent || positional;
      return;
    }
    fill(arg, field.emplace(), positional_absent);
  }

  std::mt19937_64 rng_;
};

}  // namespace test_support
