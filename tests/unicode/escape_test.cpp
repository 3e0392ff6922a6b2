#include "argwright/text/escape.hpp"
#include "argwright/text/unicode.hpp"
#include "argwright/text/utf8.hpp"
#include "argwright/values/value.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

// Hex escapes in the inputs are split into separate literals wherever a hex
// digit follows, since "\xFFab" would be read as one escape.

struct QuotedCase {
  const char* name;
  std::string_view input;
  std::string_view expected;
};

constexpr QuotedCase kQuotedCases[] = {
    // Characters that stand as they are.
    {"Plain", "hello world", R"("hello world")"},
    {"Empty", "", R"("")"},
    {"SingleQuote", "it's", R"("it's")"},
    {"NoBreakSpace", "a\u00A0b", "\"a\u00A0b\""},
    {"SpacingMarkNotExtending", "\u0915\u0903", "\"\u0915\u0903\""},  // Mc, not Grapheme_Extend
    {"Emoji", "\U0001F600", "\"\U0001F600\""},
    {"Cjk", "\u4E2D\u6587", "\"\u4E2D\u6587\""},
    // Short escapes.
    {"DoubleQuote", R"(say "hi")", R"("say \"hi\"")"},
    {"Backslash", R"(a\b)", R"("a\\b")"},
    {"LineFeed", "a\nb", R"("a\nb")"},
    {"CarriageReturn", "a\rb", R"("a\rb")"},
    {"Tab", "a\tb", R"("a\tb")"},
    {"Nul", "a\0b"sv, R"("a\0b")"},
    {"EveryShortEscapeInARow", "\"\\\n\r\t\0"sv, R"("\"\\\n\r\t\0")"},
    // Code point escapes: lower-case hex, no leading zeros.
    {"Bell", "\a", R"("\u{7}")"},
    {"Escape", "\x1B[0m", R"("\u{1b}[0m")"},
    {"Delete", "\x7F", R"("\u{7f}")"},
    {"C1Control", "\u0085", R"("\u{85}")"},
    {"CombiningMark", "e\u0301", R"("e\u{301}")"},
    {"ZeroWidthSpace", "a\u200Bb", R"("a\u{200b}b")"},
    {"LineSeparator", "\u2028", R"("\u{2028}")"},
    {"PrivateUse", "\uE000", R"("\u{e000}")"},
    {"Unassigned", "\xCD\xB8", R"("\u{378}")"},
    {"GraphemeExtendSpacingMark", "\u0995\u09BE", "\"\u0995\\u{9be}\""},
    {"ZeroWidthJoiner", "\U0001F468\u200D\U0001F469", "\"\U0001F468\\u{200d}\U0001F469\""},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", R"("\u{10ffff}")"},
    // Malformed UTF-8: each offending byte is shown by value and decoding
    // resumes at the next byte.
    {"LoneFF", "\xFF", R"("\u{ff}")"},
    {"LoneContinuation", "\x80", R"("\u{80}")"},
    {"TruncatedThreeByte", "\xE4\xB8", R"("\u{e4}\u{b8}")"},
    {"TruncatedBeforeAscii", "\xE4\xB8" "x", R"("\u{e4}\u{b8}x")"},
    {"TruncatedFourByteAtEnd", "ok\xF0\x9F\x98", R"("ok\u{f0}\u{9f}\u{98}")"},
    {"OverlongTwoByte", "\xC0\xAF", R"("\u{c0}\u{af}")"},
    {"OverlongThreeByte", "\xE0\x80\xAF", R"("\u{e0}\u{80}\u{af}")"},
    {"Surrogate", "\xED\xA0\x80", R"("\u{ed}\u{a0}\u{80}")"},
    {"AboveMaxCodePoint", "\xF4\x90\x80\x80", R"("\u{f4}\u{90}\u{80}\u{80}")"},
    {"BadLeadThenValidCharacter", "\xC3\xE4\xB8\xAD", "\"\\u{c3}\u4E2D\""},
    {"ValidAroundInvalid", "caf\xC3\xA9 \xFF r\xC3\xA9sum\xC3\xA9",
     "\"caf\u00E9 \\u{ff} r\u00E9sum\u00E9\""},
};

TEST(Quoted, RendersEachCase) {
  for (const QuotedCase& c : kQuotedCases) {
    EXPECT_EQ(argwright::quoted(c.input), c.expected) << c.name;
  }
}

TEST(AppendEscaped, KeepsWhatIsAlreadyInTheBuffer) {
  std::string out = "name=";
  argwright::append_escaped(out, "a\"b");
  argwright::append_escaped(out, "\xFF");
  EXPECT_EQ(out, R"(name=a\"b\u{ff})");
}

// Messages show a byte that is no character as a byte: \xff could be read
// as nothing else, while \u{ff} reads as the character U+00FF. Characters,
// control characters included, keep their code-point escape.
TEST(DisplayWord, WritesInvalidBytesAsBytes) {
  struct Case {
    std::string_view word;
    std::string_view shown;
  };
  constexpr Case cases[] = {
      {"\xFF", R"(\xff)"},
      {"\xC3\xBF", "\u00FF"},                       // the character itself stands as is
      {"a\x80" "b", R"(a\x80b)"},
      {"\xE4\xB8", R"(\xe4\xb8)"},                  // truncated sequence: each byte
      {"\xED\xA0\x80", R"(\xed\xa0\x80)"},          // surrogate
      {"\x1B[0m\xFF", R"(\u{1b}[0m\xff)"},            // control character vs byte
      {"caf\xC3\xA9 \xFF", "caf\u00E9 \\xff"},
  };
  for (const Case& c : cases) EXPECT_EQ(argwright::display_word(c.word), c.shown) << argwright::quoted(c.word);
  // The text form keeps its own rule.
  EXPECT_EQ(argwright::quoted("\xFF"), R"("\u{ff}")");
}

TEST(DisplayWidth, CountsColumnsPerCodePoint) {
  struct Case {
    std::string_view text;
    std::size_t columns;
  };
  constexpr Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"caf\u00E9", 4},                   // two bytes, one column
      {"\u4E2D\u6587", 4},                // CJK: two columns each
      {"\U0001F600", 2},                  // emoji: two columns
      {"a\u4E2D\U0001F600", 5},
      {"\uFF21", 2},                      // fullwidth Latin A
      {"\uFF71", 1},                      // halfwidth katakana
      {R"(e\u{301})", 8},                 // escapes are ordinary ASCII
      {"\xFF", 1},                        // a stray byte still takes a column
  };
  for (const Case& c : cases) {
    EXPECT_EQ(argwright::display_width(c.text), c.columns) << argwright::quoted(c.text);
  }
}

struct ValidityCase {
  std::string_view text;
  bool valid;
};

// Positions 7, 8 and 9 sit just before, at and after the first eight-byte
// boundary of the ASCII fast path; 17 lies in the tail after the last whole
// eight-byte block.
constexpr ValidityCase kValidityCases[] = {
    {"", true},
    {"plain-ascii-argument-word", true},
    {"caf\u00E9", true},
    {"\U0001F600\u4E2D", true},
    {"\u007F", true},
    {"a\0b"sv, true},
    {"\xED\x9F\xBF", true},      // U+D7FF, last before the surrogates
    {"\xEE\x80\x80", true},      // U+E000, first after them
    {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
    {"\xFF", false},
    {"\x80", false},
    {"\xC0\xAF", false},
    {"\xC1\xBF", false},
    {"\xE0\x9F\xBF", false},
    {"\xF0\x8F\xBF\xBF", false},
    {"\xED\xA0\x80", false},
    {"\xF4\x90\x80\x80", false},
    {"\xF5\x80\x80\x80", false},
    {"\xE4\xB8", false},
    {"\xE4" "a" "\xAD", false},
    {"abcdefg\xFF" "ijklmnopqr", false},   // 7
    {"abcdefgh\xFF" "jklmnopqr", false},   // 8
    {"abcdefghi\xFF" "klmnopqr", false},   // 9
    {"abcdefghijklmnopq\xFF", false},      // 17
    {"abcdefg\xE4\xB8\xAD" "klmnopqr", true},  // character straddles the boundary
    {"abcdefghijklmnop\xE4\xB8", false},  // truncated in the tail
};

constexpr bool validity_holds_at_compile_time() {
  for (const ValidityCase& c : kValidityCases) {
    if (argwright::utf8::is_valid(c.text) != c.valid) {
      return false;
    }
  }
  return true;
}

// Constant evaluation takes the byte loop instead of the eight-byte path.
static_assert(validity_holds_at_compile_time());

TEST(Utf8IsValid, AcceptsExactlyWellFormedText) {
  for (const ValidityCase& c : kValidityCases) {
    EXPECT_EQ(argwright::utf8::is_valid(c.text), c.valid) << argwright::quoted(c.text);
  }
}

// The decoder's reading, one character at a time, with no fast path.
bool valid_by_decoding(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const argwright::utf8::Decoded decoded = argwright::utf8::decode(text, pos);
    if (!decoded.valid) return false;
    pos += decoded.length;
  }
  return true;
}

// The fast paths read four or eight bytes at a time, the last group
// overlapping the one before. Every word of up to 16 bytes, with one byte of
// each value from 0x80 at each position among ASCII letters, against the
// decoder: through the validity check, the ASCII check and the check a text
// value gets.
TEST(Utf8IsValid, AgreesWithTheDecoderOnOneHighByteAnywhere) {
  std::vector<std::string> wrong;
  const auto check = [&](const std::string& word) {
    const bool valid = valid_by_decoding(word);
    bool ascii = true;
    for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (argwright::utf8::is_valid(word) != valid) wrong.push_back("is_valid " + argwright::quoted(word));
    if (argwright::is_ascii(word) != ascii) wrong.push_back("is_ascii " + argwright::quoted(word));
    if (argwright::value_problem(argwright::ValueType::kText, word).empty() != valid)
      wrong.push_back("value_problem " + argwright::quoted(word));
  };
  for (std::size_t length = 0; length <= 16; ++length) {
    std::string word;
    for (std::size_t i = 0; i < length; ++i) word += static_cast<char>('a' + i);
    check(word);
    for (std::size_t at = 0; at < length; ++at) {
      for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        std::string with_byte = word;
        with_byte[at] = static_cast<char>(byte);
        check(with_byte);
      }
    }
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, the first: " << wrong.front();
}

TEST(Utf8Decode, ReportsCodePointAndLength) {
  struct Case {
    std::string_view text;
    std::size_t pos;
    argwright::utf8::Decoded expected;
  };
  constexpr Case cases[] = {
      {"a", 0, {U'a', 1, true}},
      {"x\u00E9", 1, {0xE9, 2, true}},
      {"\u4E2D", 0, {0x4E2D, 3, true}},
      {"\U0001F600", 0, {0x1F600, 4, true}},
      {"\u00E9", 1, {0xA9, 1, false}},  // starting inside a character
      {"\xED\xA0\x80", 0, {0xED, 1, false}},
      {"\xF0\x9F\x98", 0, {0xF0, 1, false}},
  };
  for (const Case& c : cases) {
    const argwright::utf8::Decoded got = argwright::utf8::decode(c.text, c.pos);
    EXPECT_EQ(got.code_point, c.expected.code_point) << argwright::quoted(c.text);
    EXPECT_EQ(got.length, c.expected.length) << argwright::quoted(c.text);
    EXPECT_EQ(got.valid, c.expected.valid) << argwright::quoted(c.text);
  }
}

TEST(Unicode, NothingBeyondTheCodeSpaceIsPrintableOrWide) {
  for (const char32_t c : {char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    EXPECT_FALSE(argwright::unicode::stands_as_is(c));
    EXPECT_FALSE(argwright::unicode::is_wide(c));
  }
}

}  // namespace
