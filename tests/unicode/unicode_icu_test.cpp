// Proves the generated tables against ICU for every code point. Only this
// test and the generator link ICU; the library uses the tables alone.

#include "argwright/text/unicode.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include <cstddef>
#include <string>

namespace {

// Only for the version the tables were generated from.
struct CodePointRange {
  char32_t first;
  char32_t last;
};
#include "argwright/text/unicode_tables.inc"

constexpr UChar32 kMaxCodePoint = 0x10FFFF;

// Spelled out per category rather than with ICU's group masks, so a slip in
// the generator's rule does not repeat here unnoticed.
bool printable(UChar32 c) {
  switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
    case U_COMBINING_SPACING_MARK:
    case U_SPACE_SEPARATOR:
      return true;
    default:
      return false;
  }
}

bool icu_stands_as_is(UChar32 c) {
  return printable(c) && !u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND);
}

bool icu_is_wide(UChar32 c) {
  switch (u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_WIDE:
    case U_EA_FULLWIDTH:
      return true;
    default:
      return false;
  }
}

class AgainstIcu : public testing::Test {
 protected:
  void SetUp() override {
    UVersionInfo version;
    u_getUnicodeVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, text);
    // A different Unicode version is not a fault in the tables, just a
    // reference they were not made from.
    if (std::string(text) != kTablesUnicodeVersion) {
      GTEST_SKIP() << "tables are from Unicode " << kTablesUnicodeVersion << " (ICU "
                   << kTablesIcuVersion << "), this ICU has Unicode " << text
                   << "; run the regen-unicode-tables target to update them";
    }
  }

  template <typename Ours, typename Reference>
  static void expect_agreement(Ours ours, Reference reference) {
    std::size_t mismatches = 0;
    for (UChar32 c = 0; c <= kMaxCodePoint; ++c) {
      const bool expected = reference(c);
      if (ours(static_cast<char32_t>(c)) != expected) {
        // Report the first few; a stale table would otherwise flood the log.
        if (++mismatches <= 20) {
          ADD_FAILURE() << "U+" << std::hex << std::uppercase << c << ": expected "
                        << std::boolalpha << expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0u);
  }
};

TEST_F(AgainstIcu, StandsAsIsForEveryCodePoint) {
  expect_agreement(argwright::unicode::stands_as_is, icu_stands_as_is);
}

TEST_F(AgainstIcu, IsWideForEveryCodePoint) {
  expect_agreement(argwright::unicode::is_wide, icu_is_wide);
}

}  // namespace
