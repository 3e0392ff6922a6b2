// Error messages of the generic engine, and its "did you mean" suggestions.
//
// Messages are shown to people and may carry hostile words, so besides their
// layout these tests check that no word can put a control character into a
// message or make it grow with the input.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "argwright/errors/error.hpp"
#include "argwright/walk/format_error.hpp"
#include "argwright/render/style.hpp"
#include "argwright/walk/suggest.hpp"
#include "argwright/text/utf8.hpp"
#include "../support/ansi.hpp"
#include "engine_test_support.hpp"
#include "test_grammar.hpp"

namespace engine_test {
namespace {

using argwright::ErrorKind;

argwright::Error error_of(std::vector<std::string> words) {
  auto parsed = run(kTool, std::move(words));
  if (parsed->result) ADD_FAILURE() << "parsed: " << render_matches(kTool, parsed->matches);
  return parsed->result ? argwright::Error::usage(ErrorKind::ValueInvalid, "<parsed>", {}) : parsed->result.error();
}


// Any C0 control other than the line feed, DEL, or a C1 control (U+0080..U+009F).
bool has_control_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

TEST(EngineErrorMessage, ExactTextOfAnUnknownOptionWithASuggestion) {
  const argwright::Error e = error_of({"tool", "fetch", "a", "--forse"});
  EXPECT_EQ(e.kind(), ErrorKind::ArgumentNotRecognized);
  EXPECT_EQ(e.word_index(), 3u);
  EXPECT_EQ(e.detail(), "unexpected argument '--forse' found");
  EXPECT_EQ(e.message(),
            "error: unexpected argument '--forse' found\n"
            "\n"
            "  tool fetch a --forse\n"
            "               ^^^^^^^\n"
            "\n"
            "  tip: a similar argument exists: '--force'\n"
            "\n"
            "Usage: tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]\n"
            "\n"
            "For more information, try '--help'.\n");
  ASSERT_EQ(e.suggestions().size(), 1u);
  EXPECT_EQ(e.suggestions()[0], "--force");
}

// A tip is put into the message where the tips stand, not by laying the
// message out again: with or without an excerpt and a usage, the first tip
// and later ones read as the whole message laid out at once.
TEST(EngineErrorMessage, TipsAddedLaterReadAsTheWholeMessage) {
  argwright::CommandPath path;
  path.program = "tool";
  path.push(kTool);
  const std::vector<std::string> words = {"tool", "a b", "--x"};
  struct Shape {
    const char* name;
    argwright::Error error;
  };
  Shape shapes[] = {
      {"excerpt and usage", argwright::Error::usage(ErrorKind::ArgumentNotRecognized, "bad", path, 2, words)},
      {"usage alone", argwright::Error::usage(ErrorKind::ArgumentNotRecognized, "bad", path)},
      {"neither", argwright::Error::usage(ErrorKind::ArgumentNotRecognized, "bad", argwright::CommandPath{})},
  };
  for (Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    argwright::Error& e = shape.error;
    EXPECT_EQ(e.message(), e.render(argwright::Style::kPlain));
    e.with_tip("first: '", "--one", "'");
    EXPECT_EQ(e.message(), e.render(argwright::Style::kPlain));
    e.with_tip("second, no suggestion");
    e.with_tip("third: '", "--three", "'.");
    EXPECT_EQ(e.message(), e.render(argwright::Style::kPlain));
    EXPECT_NE(e.message().find("\n\n  tip: first: '--one'\n  tip: second, no suggestion\n  tip: third: '--three'.\n"),
              std::string::npos)
        << e.message();
  }
}

TEST(EngineErrorMessage, ErrorWithoutAWordHasNoContextLine) {
  const argwright::Error e = error_of({"tool", "tally"});
  EXPECT_EQ(e.word_index(), std::nullopt);
  EXPECT_EQ(e.message(),
            "error: the following required arguments were not provided:\n"
            "  <N>\n"
            "  <LABEL>\n"
            "\n"
            "Usage: tool tally <N> <LABEL>\n"
            "\n"
            "For more information, try '--help'.\n");
}

// Every usage error starts with the label and its detail, gives the usage of
// the command it concerns, and ends with the hint.
struct LayoutCase {
  const char* name;
  std::vector<std::string> words;
  ErrorKind kind;
  std::optional<std::size_t> word_index;
  const char* detail;
  const char* usage;
};

const std::vector<LayoutCase> kLayoutCases = {
    {"UnknownCommand", {"tool", "fecth"}, ErrorKind::CommandNotRecognized, 1,
     "unrecognized subcommand 'fecth'", "tool [COMMAND]"},
    {"UnknownNestedCommand", {"tool", "group", "lea"}, ErrorKind::CommandNotRecognized, 2,
     "unrecognized subcommand 'lea'", "tool group [OPTIONS] <COMMAND>"},
    {"InvalidNestedValue", {"tool", "group", "leaf", "\xff"}, ErrorKind::ValueInvalid, 3,
     "invalid value '\\xff' for '[NAME]': invalid UTF-8 in the value", "tool group leaf [NAME]"},
    {"InvalidNumber", {"tool", "fetch", "a", "--count", "1.5"}, ErrorKind::ValueInvalid, 4,
     "invalid value '1.5' for '--count <COUNT>': expected a decimal number from 0 to 18446744073709551615",
     "tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]"},
    {"InvalidU32", {"tool", "tally", "4294967296", "x"}, ErrorKind::ValueInvalid, 2,
     "invalid value '4294967296' for '<N>': expected a decimal number from 0 to 4294967295", "tool tally <N> <LABEL>"},
    {"EmptyPath", {"tool", "fetch", "a", "--dir="}, ErrorKind::ValueInvalid, 3,
     "invalid value '' for '--dir <DIR>': a path must not be empty", "tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]"},
    {"ValueMissing", {"tool", "fetch", "a", "-m"}, ErrorKind::ValueInvalid, 3,
     "a value is required for '--message <MESSAGE>' but none was supplied",
     "tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]"},
    {"FlagWithValue", {"tool", "fetch", "a", "--force=yes"}, ErrorKind::ValueInvalid, 3,
     "unexpected value 'yes' for '--force' found; no more were expected",
     "tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]"},
    {"Repeated", {"tool", "fetch", "a", "--count=1", "--count=2"}, ErrorKind::ArgumentNotRecognized, 4,
     "the argument '--count <COUNT>' cannot be used multiple times", "tool fetch [OPTIONS] <SOURCE> [TARGET] [MODE]"},
    {"Surplus", {"tool", "tally", "1", "x", "y"}, ErrorKind::ArgumentNotRecognized, 4,
     "unexpected argument 'y' found", "tool tally <N> <LABEL>"},
    {"SubcommandRequired", {"/usr/local/bin/prog", "group"}, ErrorKind::CommandRequired, std::nullopt,
     "'prog group' requires a subcommand but one was not provided", "prog group [OPTIONS] <COMMAND>"},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class EngineErrorLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EngineErrorLayout, LabelDetailUsageAndHint) {
  const LayoutCase& c = GetParam();
  const argwright::Error e = error_of(c.words);
  EXPECT_EQ(e.kind(), c.kind);
  EXPECT_EQ(e.word_index(), c.word_index);
  EXPECT_EQ(e.detail(), c.detail);
  const std::string& m = e.message();
  EXPECT_TRUE(m.starts_with("error: " + std::string(c.detail) + "\n")) << m;
  EXPECT_EQ(line_starting_with(m, "Usage:"), "Usage: " + std::string(c.usage)) << m;
  EXPECT_TRUE(m.ends_with("\n\nFor more information, try '--help'.\n")) << m;
}

INSTANTIATE_TEST_SUITE_P(Table, EngineErrorLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& param_info) { return param_info.param.name; });

TEST(EngineErrorMessage, OptionLikeValueGetsATipToAttachIt) {
  const argwright::Error e = error_of({"tool", "fetch", "a", "--count", "--force"});
  EXPECT_EQ(e.kind(), ErrorKind::ValueInvalid);
  EXPECT_EQ(line_starting_with(e.message(), "  tip:"),
            "  tip: to pass '--force' as the value, use '--count=--force'");
  ASSERT_EQ(e.suggestions().size(), 1u);
  EXPECT_EQ(e.suggestions()[0], "--count=--force");

  // A short option is spelled with its long name when it has one.
  const argwright::Error s = error_of({"tool", "fetch", "a", "-m", "--x"});
  EXPECT_EQ(line_starting_with(s.message(), "  tip:"), "  tip: to pass '--x' as the value, use '--message=--x'");
}

// Only a few words on each side of the offending one are shown.
TEST(EngineErrorMessage, ContextLineElidesDistantWords) {
  std::vector<std::string> words = {"tool", "note", "t"};
  for (int i = 1; i <= 8; ++i) words.push_back("w" + std::to_string(i));
  words.push_back("\xff");
  for (int i = 10; i <= 19; ++i) words.push_back("w" + std::to_string(i));
  const argwright::Error e = error_of(words);
  EXPECT_EQ(e.word_index(), 11u);
  // Two spaces of indent, then as wide as "tool ... w5 w6 w7 w8 ".
  EXPECT_EQ(line_starting_with(e.message(), "  tool"), "  tool ... w5 w6 w7 w8 \\xff w10 w11 w12 w13 ...");
  EXPECT_EQ(line_starting_with(e.message(), "   "), std::string(2 + 21, ' ') + "^^^^");
}

// Laid out for a width, the excerpt is the widest window around the
// offending word that fits, nearest words first; message() keeps them all.
TEST(EngineErrorRender, ExcerptIsAWindowThatFitsTheWidth) {
  std::vector<std::string> words = {"tool", "note", "t"};
  for (int i = 1; i <= 8; ++i) words.push_back("w" + std::to_string(i));
  words.push_back("\xff");
  for (int i = 10; i <= 19; ++i) words.push_back("w" + std::to_string(i));
  const argwright::Error e = error_of(words);
  struct WidthCase {
    std::size_t width;
    std::string excerpt;
    std::size_t caret_column;
  };
  const WidthCase cases[] = {
      {100, "  tool ... w5 w6 w7 w8 \\xff w10 w11 w12 w13 ...", 23},
      {30, "  tool ... w7 w8 \\xff w10 ...", 17},
      {20, "  tool ... \\xff ...", 11},
      {8, "  tool ... \\xff ...", 11},  // narrower than the minimum: laid out at the minimum
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string text = e.render(argwright::Style::kPlain, c.width);
    EXPECT_EQ(line_starting_with(text, "  tool"), c.excerpt);
    EXPECT_EQ(line_starting_with(text, std::string(c.caret_column, ' ') + "^"),
              std::string(c.caret_column, ' ') + "^^^^");
  }
  EXPECT_EQ(e.render(argwright::Style::kPlain, 100), e.message());
}

// A word wider than the row is cut after what fits, by display width, not
// bytes: 19 columns of it at 30, whether a character takes one byte, two
// bytes (é) or three bytes and two columns (界). The program name gives way
// to it; the message keeps the word as shortened for every width.
TEST(EngineErrorRender, ExcerptCutsAWordWiderThanTheRow) {
  struct CutCase {
    std::string character;
    std::size_t kept;  // characters of the word shown
    std::size_t carets;
  };
  const CutCase cases[] = {
      {"z", 19, 24},
      {"\xc3\xa9", 19, 24},
      {"\xe7\x95\x8c", 9, 23},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.character);
    std::string long_word = "--";
    for (int i = 0; i < 40; ++i) long_word += c.character;
    std::string shown = "--";
    for (std::size_t i = 0; i < c.kept; ++i) shown += c.character;
    const argwright::Error e = error_of({"tool", "fetch", "a", long_word});
    const std::string text = e.render(argwright::Style::kPlain, 30);
    EXPECT_EQ(line_starting_with(text, "  ..."), "  ... " + shown + "...");
    EXPECT_EQ(line_starting_with(text, std::string(6, ' ') + "^"), std::string(6, ' ') + std::string(c.carets, '^'));
    EXPECT_NE(e.message().find("  tool fetch a " + long_word + "\n"), std::string::npos);
  }
}

// The headline and tips wrap between words, a quoted word kept whole.
TEST(EngineErrorRender, HeadlineAndTipsWrapOutsideQuotedWords) {
  const argwright::Error e = error_of({"tool", "fetch", "a", "--count", "--force"});
  const std::string text = e.render(argwright::Style::kPlain, 30);
  EXPECT_NE(text.find("\n  tip: to pass '--force' as\n       the value, use\n       '--count=--force'\n"),
            std::string::npos)
      << text;
  for (std::size_t pos = 0, end = 0; pos < text.size(); pos = end + 1) {
    end = std::min(text.find('\n', pos), text.size());
    EXPECT_LE(end - pos, 30u) << text.substr(pos, end - pos);
  }
}

TEST(EngineErrorMessage, ContextLineQuotesEmptyAndBlankWords) {
  const argwright::Error e = error_of({"tool", "fetch", "", "a b", "c", "d"});
  EXPECT_EQ(line_starting_with(e.message(), "  tool"), "  tool fetch \"\" \"a b\" c d");
  // The carets sit under the word as shown, quotes included before it.
  EXPECT_EQ(line_starting_with(e.message(), "   "), std::string(2 + 22, ' ') + "^");
}

// A hostile word, wherever a message shows it, comes out escaped.
TEST(EngineErrorMessage, ControlCharactersAreEscapedEverywhere) {
  const std::string esc = "\x1b[31m";
  const std::vector<std::vector<std::string>> inputs = {
      {"tool", esc},                                  // unknown command
      {"tool", "help", esc},                          // unknown command after help
      {"tool", "fetch", "a", "--" + esc},             // unknown option
      {"tool", "fetch", "a", "--count", esc},         // invalid value
      {"tool", "fetch", "a", "--count", "-x" + esc},  // tip quoting the next word
      {"tool", "fetch", "a", "--force=" + esc},       // unexpected flag value
      {"tool", "fetch", "a", "b", "c", esc},          // surplus word
      {"tool", "fetch", "a", "b", "c", "d", esc},     // a context word
      {"tool\x1b]0;title\x07", "nope"},               // the program name
      {"tool", "fetch", "a", "b", "c", "\x7f\xc2\x9b\r\t"},
  };
  for (const auto& words : inputs) {
    SCOPED_TRACE(argwright::quoted(words.back()));
    const argwright::Error e = error_of(words);
    EXPECT_FALSE(has_control_character(e.message())) << argwright::quoted(e.message());
    EXPECT_FALSE(has_control_character(e.detail())) << argwright::quoted(e.detail());
    for (const std::string& s : e.suggestions()) EXPECT_FALSE(has_control_character(s)) << argwright::quoted(s);
  }
  const argwright::Error e = error_of({"tool", esc});
  EXPECT_NE(e.message().find("'\\u{1b}[31m'"), std::string::npos) << e.message();
}

// A word that looks like a template or a format is shown as it is, in every
// place a message shows a word: nothing the user typed is ever filled in or
// expanded. `shown` is the word as the message quotes it, before escaping;
// the escaping is tested on its own and serves as the oracle here.
struct WordPlace {
  const char* name;
  std::vector<std::string> (*words)(const std::string& w);
  std::string (*shown)(const std::string& w);
  std::string (*detail)(const std::string& d);
  std::string (*tip)(const std::string& d);  // "" when there is no tip line
};

std::string no_tip(const std::string&) { return {}; }
std::string with_x(const std::string& w) { return "x" + w; }

const WordPlace kWordPlaces[] = {
    {"Command", [](const std::string& w) { return std::vector<std::string>{"tool", "x" + w}; }, with_x,
     [](const std::string& d) { return "unrecognized subcommand '" + d + "'"; }, no_tip},
    {"CommandAfterHelp", [](const std::string& w) { return std::vector<std::string>{"tool", "help", "x" + w}; },
     with_x, [](const std::string& d) { return "unrecognized subcommand '" + d + "'"; }, no_tip},
    {"Option", [](const std::string& w) { return std::vector<std::string>{"tool", "fetch", "a", "--x" + w}; },
     [](const std::string& w) { return "--x" + w; },
     [](const std::string& d) { return "unexpected argument '" + d + "' found"; },
     [](const std::string& d) { return "  tip: to pass '" + d + "' as a value, use '-- " + d + "'"; }},
    // The `--` tip is offered where a positional could take the word: on a
    // command with positionals only, and not on one with none.
    {"OptionOfCommandWithOnlyPositionals",
     [](const std::string& w) { return std::vector<std::string>{"tool", "tally", "--x" + w}; },
     [](const std::string& w) { return "--x" + w; },
     [](const std::string& d) { return "unexpected argument '" + d + "' found"; },
     [](const std::string& d) { return "  tip: to pass '" + d + "' as a value, use '-- " + d + "'"; }},
    {"OptionOfCommandWithoutPositionals",
     [](const std::string& w) { return std::vector<std::string>{"tool", "group", "--x" + w}; },
     [](const std::string& w) { return "--x" + w; },
     [](const std::string& d) { return "unexpected argument '" + d + "' found"; }, no_tip},
    {"Value", [](const std::string& w) { return std::vector<std::string>{"tool", "fetch", "a", "--count", "x" + w}; },
     with_x,
     [](const std::string& d) {
       return "invalid value '" + d + "' for '--count <COUNT>': expected a decimal number from 0 to 18446744073709551615";
     },
     no_tip},
    {"AttachedFlagValue",
     [](const std::string& w) { return std::vector<std::string>{"tool", "fetch", "a", "--force=" + w}; },
     [](const std::string& w) { return w; },
     [](const std::string& d) { return "unexpected value '" + d + "' for '--force' found; no more were expected"; },
     no_tip},
    {"OptionLikeValue",
     [](const std::string& w) { return std::vector<std::string>{"tool", "fetch", "a", "--count", "--" + w}; },
     [](const std::string& w) { return "--" + w; },
     [](const std::string&) { return std::string("a value is required for '--count <COUNT>' but none was supplied"); },
     [](const std::string& d) { return "  tip: to pass '" + d + "' as the value, use '--count=" + d + "'"; }},
    {"SurplusWord", [](const std::string& w) { return std::vector<std::string>{"tool", "tally", "1", "x", "x" + w}; },
     with_x, [](const std::string& d) { return "unexpected argument '" + d + "' found"; }, no_tip},
};

TEST(EngineErrorMessage, WordsThatLookLikeTemplatesAreShownAsTheyAre) {
  const std::string hostile[] = {
      "{}", "{0}", "{}{}{", "%s%n", "%x%p", "$1", "${HOME}", "\\{}", "\x1b[2J{}", "a\nb\r{}", "\xff{}",
      std::string(300, '{') + "}", "{}" + std::string(100, 'q'),
  };
  for (const WordPlace& place : kWordPlaces) {
    for (const std::string& w : hostile) {
      SCOPED_TRACE(std::string(place.name) + " " + argwright::quoted(w));
      const argwright::Error e = error_of(place.words(w));
      const std::string shown = argwright::display_word(place.shown(w));
      EXPECT_EQ(e.detail(), place.detail(shown));
      EXPECT_TRUE(e.message().starts_with("error: " + place.detail(shown) + "\n")) << e.message();
      EXPECT_EQ(line_starting_with(e.message(), "  tip:"), place.tip(shown)) << e.message();
      EXPECT_FALSE(has_control_character(e.message())) << argwright::quoted(e.message());
    }
  }
}

// The case that was reported: the tip's placeholder used to be looked for
// after the word had been pasted in, so the word's "{}" took the suggestion.
TEST(EngineErrorMessage, TipWithABracePairInTheWord) {
  const argwright::Error e = error_of({"tool", "fetch", "a", "--count", "--{}"});
  EXPECT_EQ(line_starting_with(e.message(), "  tip:"), "  tip: to pass '--{}' as the value, use '--count=--{}'");
  ASSERT_EQ(e.suggestions().size(), 1u);
  EXPECT_EQ(e.suggestions()[0], "--count=--{}");
}

TEST(EngineErrorMessage, LongWordsAreShortened) {
  const std::string word(200, 'x');
  const argwright::Error e = error_of({"tool", word});
  EXPECT_EQ(e.detail(), "unrecognized subcommand '" + std::string(48, 'x') + "...'");
  EXPECT_EQ(e.message().find(std::string(49, 'x')), std::string::npos);

  // Shortening counts characters and never splits one.
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += "\xc3\xa9";
  const argwright::Error a = error_of({"tool", accents});
  EXPECT_TRUE(argwright::utf8::is_valid(a.message()));
  std::string kept;
  for (int i = 0; i < 48; ++i) kept += "\xc3\xa9";
  EXPECT_EQ(a.detail(), "unrecognized subcommand '" + kept + "...'");
}

// The message stays small however big the input: no word is shown in full,
// and only a few words around the offending one appear.
TEST(EngineErrorMessage, HugeInputGivesASmallMessage) {
  const std::string huge(1 << 20, 'y');
  const std::vector<std::vector<std::string>> inputs = {
      {"tool", huge},
      {"tool", "fetch", "a", "--count", huge},
      {"tool", "fetch", huge, huge, huge, huge, huge, huge},
      {"tool", "fetch", "a", "--" + huge},
      {"tool", "fetch", "a", "--count", "-" + huge},
      {"tool", "help", huge},
  };
  for (const auto& words : inputs) {
    const argwright::Error e = error_of(words);
    EXPECT_LT(e.message().size(), 2048u) << e.message().substr(0, 200);
  }

  std::vector<std::string> many = {"tool", "note", "t"};
  many.insert(many.end(), 100000, huge.substr(0, 100));
  many.push_back("\xff");
  const argwright::Error e = error_of(many);
  EXPECT_EQ(e.word_index(), many.size() - 1);
  EXPECT_LT(e.message().size(), 2048u);
}

// The program name is a word of the argument list like any other.
TEST(EngineErrorMessage, HugeProgramNameGivesASmallMessage) {
  const argwright::Error e = error_of({std::string(1 << 20, 'p'), "nope"});
  EXPECT_LT(e.message().size(), 4096u) << e.message().substr(0, 200);
}

TEST(EngineErrorRender, PlainIsTheMessageAndAnsiOnlyAddsEscapes) {
  const std::vector<std::vector<std::string>> inputs = {
      {"tool", "fetch", "a", "--forse"},          // context line and a tip
      {"tool", "tally"},                          // no context line
      {"tool", "fetch", "a", "--count", "--x"},   // a tip with a suggestion
      {"tool", "--help"},                         // help
      {"tool"},                                   // help on empty input
      {"tool", "-V"},                             // version
  };
  for (const auto& words : inputs) {
    SCOPED_TRACE(words.back());
    const argwright::Error e = error_of(words);
    EXPECT_EQ(e.render(argwright::Style::kPlain), e.message());
    const std::string ansi = e.render(argwright::Style::kAnsi);
    EXPECT_EQ(test_support::strip_ansi(ansi), e.message());
    if (e.kind() != ErrorKind::VersionShown) {
      EXPECT_NE(ansi.find("\x1b["), std::string::npos);
    }
  }
}

// Callers typically parse against a local copy of their root definition; the
// error they get back must still render once that copy is gone (ASan with
// detect_stack_use_after_return catches a path that points into it).
argwright::Error error_from_a_local_root(std::vector<std::string> words) {
  const argwright::Command root = kTool;
  argwright::Matches matches;
  auto parsed = argwright::parse(root, argwright::ArgList(std::span<const std::string>(words)), matches);
  if (parsed) {
    ADD_FAILURE() << "parsed";
    return argwright::format_error(root, "tool", ErrorKind::CommandRequired, "unexpectedly parsed");
  }
  return std::move(parsed.error());
}

TEST(EngineErrorRender, OutlivesTheDefinitionItCameFrom) {
  for (const auto& words : std::vector<std::vector<std::string>>{{"tool", "--help"}, {"tool", "nope"}, {"tool", "-V"}}) {
    SCOPED_TRACE(words.back());
    const argwright::Error e = error_from_a_local_root(words);
    EXPECT_EQ(test_support::strip_ansi(e.render(argwright::Style::kAnsi)), e.message());
  }
}

// A grammar built at run time: its declarations live in vectors that are
// gone before the error is shown. Under ASan any view into them that the
// error kept would be a use after free.
TEST(EngineErrorRender, OutlivesAGrammarBuiltAtRunTime) {
  struct Built {
    std::vector<std::string> texts;  // every name and help text the grammar points into
    std::vector<argwright::Arg> args;
    std::vector<argwright::Command> subcommands;
  };
  const std::vector<std::vector<std::string>> inputs = {
      {"app", "--help"},      {"app", "fetch", "--help"}, {"app"},          {"app", "fecth"},
      {"app", "fetch", "-x"}, {"app", "fetch"},           {"app", "help", "fetch"}, {"app", "--version"},
  };
  for (const auto& words : inputs) {
    SCOPED_TRACE(testing::PrintToString(words));
    std::optional<argwright::Error> kept;
    std::string expected_plain;
    {
      auto built = std::make_unique<Built>();
      built->texts = {"fetch", "Fetch a thing over a long and winding road", "source", "SOURCE", "where from",
                      "app", "A tool whose grammar is built at run time", "3.1"};
      const auto& t = built->texts;
      built->args.push_back(argwright::positional(t[2], t[3]).required().with_help(t[4]));
      built->subcommands.push_back(argwright::command(t[0], t[1]).args(built->args));
      const argwright::Command root =
          argwright::command(t[5], t[6]).with_subcommands(built->subcommands).with_version(t[7]).show_help_on_empty();
      argwright::Matches matches;
      auto parsed = argwright::parse(root, argwright::ArgList(std::span<const std::string>(words)), matches);
      ASSERT_FALSE(parsed.has_value());
      kept.emplace(std::move(parsed.error()));
      expected_plain = kept->render(argwright::Style::kPlain, 30);
      // Overwrite the texts before freeing them, so a stale view would also
      // show up as changed text where ASan is not used.
      for (std::string& text : built->texts) text.assign(text.size(), '#');
    }
    EXPECT_EQ(kept->render(argwright::Style::kPlain, 30), expected_plain);
    EXPECT_EQ(test_support::strip_ansi(kept->render(argwright::Style::kAnsi)), kept->message());
    EXPECT_EQ(kept->message().find('#'), std::string::npos) << kept->message();
  }
}

TEST(EngineErrorRender, DebugStringNamesKindWordAndDetail) {
  const argwright::Error e = error_of({"tool", "fetch", "a", "--force=yes"});
  EXPECT_TRUE(e.debug_string().starts_with(
      "Error { kind: ValueInvalid, word: Some(3), detail: \"unexpected value 'yes' for '--force' found; no more were "
      "expected\", message: \"error: "))
      << e.debug_string();
  EXPECT_TRUE(error_of({"tool", "tally"}).debug_string().starts_with("Error { kind: RequiredValueMissing, word: None,"));
}

// Suggestions through the parser: only shown names are offered.
struct SuggestCase {
  std::vector<std::string> words;
  std::vector<std::string> suggestions;
};

TEST(EngineSuggestions, ParserOffersShownNamesOnly) {
  const SuggestCase cases[] = {
      {{"tool", "fecth"}, {"fetch"}},
      {{"tool", "hepl"}, {"help"}},
      {{"tool", "help", "fecth"}, {"fetch"}},
      {{"tool", "group", "laef"}, {"leaf"}},
      {{"tool", "fetch", "a", "--forse"}, {"--force"}},
      {{"tool", "fetch", "a", "--hepl"}, {"--help"}},
      {{"tool", "--verison"}, {"--version"}},
      // Hidden commands are never offered, though "secrte" is close to "secret"...
      {{"tool", "secrte"}, {}},
      {{"tool", "group", "ghots"}, {}},
      // ...nor are aliases, shown or hidden.
      {{"tool", "gett"}, {}},
      {{"tool", "grabb"}, {}},
      {{"tool", "zzzzz"}, {}},
  };
  for (const SuggestCase& c : cases) {
    SCOPED_TRACE(c.words.back());
    const argwright::Error e = error_of(c.words);
    EXPECT_EQ(std::vector<std::string>(e.suggestions().begin(), e.suggestions().end()), c.suggestions);
  }
  // A command without a version does not suggest --version.
  const argwright::Error e = error_of({"tool", "fetch", "a", "--verison"});
  for (const std::string& s : e.suggestions()) EXPECT_NE(s, "--version");
}

TEST(EngineSuggestions, HiddenNameWouldOtherwiseBeSuggested) {
  // The negative rows above mean something only if the hidden names are
  // similar enough to be suggested were they shown.
  const std::string_view hidden[] = {"secret", "ghost", "get", "grab"};
  EXPECT_EQ(argwright::nearest_name("secrte", hidden), "secret");
  EXPECT_EQ(argwright::nearest_name("ghots", hidden), "ghost");
  EXPECT_EQ(argwright::nearest_name("gett", hidden), "get");
  EXPECT_EQ(argwright::nearest_name("grabb", hidden), "grab");
}

struct NearestCase {
  const char* word;
  std::optional<std::string_view> expected;
};

TEST(Suggest, NearestName) {
  constexpr std::string_view kNames[] = {"setup", "poll", "send", "ring", "list", "revive", "timeout", "help"};
  const NearestCase cases[] = {
      {"stup", "setup"},       // dropped letter
      {"reviv", "revive"},     // dropped last letter
      {"timout", "timeout"},   // dropped inner letter
      {"lsit", "list"},        // swapped letters
      {"pol", "poll"},
      {"poll", "poll"},        // exact
      {"xyzzy", std::nullopt},  // nothing similar
      {"", std::nullopt},
      {"SETUP", "setup"},      // case alone differs
      {"Poll", "poll"},
      {"TIMOUT", "timeout"},   // a slip in the wrong case
      {"LsIt", "list"},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(argwright::nearest_name(c.word, kNames), c.expected);
  }
  EXPECT_EQ(argwright::nearest_name("stup", std::span<const std::string_view>{}), std::nullopt);
  // On a tie the earlier candidate wins.
  constexpr std::string_view kTied[] = {"abcx", "abcy"};
  EXPECT_EQ(argwright::nearest_name("abc", kTied), "abcx");
}

// The search rules a candidate out by a bound on its similarity, from the
// lengths and the letters the two words share, before computing it. Whatever
// it rules out, the answer is the plain scan's: near misses of the names
// (close to the threshold and to each other), letters in either case, and
// bytes that the count of shared letters puts with a letter ('!' with 'a',
// '1' with 'q').
TEST(Suggest, NearestNameIsThePlainScansAnswer) {
  std::mt19937 rng(7);
  const std::string_view alphabet = "abcqAQ!1-";
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  auto random_word = [&] {
    std::string w(1 + pick(9), ' ');
    for (char& c : w) c = alphabet[pick(alphabet.size())];
    return w;
  };
  auto fold = [](std::string w) {
    for (char& c : w) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return w;
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> names(1 + pick(12));
    for (std::string& n : names) n = random_word();
    std::string typed = names[pick(names.size())];
    for (std::size_t edits = pick(4); edits > 0 && !typed.empty(); --edits) {
      const std::size_t at = pick(typed.size());
      switch (pick(4)) {
        case 0: typed.erase(at, 1); break;
        case 1: typed.insert(at, 1, alphabet[pick(alphabet.size())]); break;
        case 2: typed[at] = alphabet[pick(alphabet.size())]; break;
        default: if (at + 1 < typed.size()) std::swap(typed[at], typed[at + 1]);
      }
    }
    if (pick(4) == 0) typed = random_word();
    const std::vector<std::string_view> views(names.begin(), names.end());
    std::optional<std::string_view> expected;
    double best = 0.7;
    for (std::string_view name : views) {
      const double score = argwright::jaro_similarity(fold(typed), fold(std::string(name)));
      if (score > best) {
        best = score;
        expected = name;
      }
    }
    SCOPED_TRACE(typed);
    const auto got = argwright::nearest_name(typed, views);
    ASSERT_EQ(got.has_value(), expected.has_value());
    if (got) {
      EXPECT_EQ(got->data(), expected->data());  // the same candidate, not only an equal name
    }
  }
}

struct JaroCase {
  const char* a;
  const char* b;
  double expected;
};

TEST(Suggest, JaroSimilarity) {
  const JaroCase cases[] = {
      {"MARTHA", "MARHTA", 0.944444},
      {"DWAYNE", "DUANE", 0.822222},
      {"DIXON", "DICKSONX", 0.766667},
      {"stup", "setup", 0.933333},
      // Swapped last letters are matched (within the window) and counted as
      // one transposition.
      {"abcd", "abdc", 0.916667},
      {"abcde", "abced", 0.933333},
      // Two-letter words have a window of 0: only letters in the same place
      // match, so a swap shares nothing.
      {"ts", "st", 0.0},
      {"ir", "ri", 0.0},
      {"ir", "it", 0.666667},
      {"abc", "abc", 1.0},
      {"", "", 1.0},
      {"abc", "", 0.0},
      {"abc", "xyz", 0.0},
      {"a", "b", 0.0},
  };
  for (const JaroCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_NEAR(argwright::jaro_similarity(c.a, c.b), c.expected, 1e-5);
    EXPECT_NEAR(argwright::jaro_similarity(c.b, c.a), c.expected, 1e-5);
  }
  // Huge words are compared on a bounded prefix, so this returns at once.
  const std::string huge(1 << 20, 'q');
  const double s = argwright::jaro_similarity(huge, "qqqq");
  EXPECT_GE(s, 0.0);
  EXPECT_LE(s, 1.0);
}

}  // namespace
}  // namespace engine_test
