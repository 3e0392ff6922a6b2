// The kiv program as a shell sees it: which stream gets what, exit
// statuses, colour, suggestions and write failures.

#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"

namespace {

using frontend::Outcome;
using frontend::Invocation;
using frontend::Sink;

const std::string kKiv = KIV_PROGRAM;

using Env = std::map<std::string, std::optional<std::string>>;

Outcome kiv(std::vector<std::string> args, Sink out = Sink::kPipe, Sink err = Sink::kPipe, Env env = {},
            unsigned short columns = 80) {
  Invocation how;
  how.args = std::move(args);
  how.out = out;
  how.err = err;
  how.env = std::move(env);
  how.columns = columns;
  return frontend::run(kKiv, how);
}

template <class Case>
std::string case_name(const testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// Failing table cases are reported by name, not as a byte dump.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

constexpr std::string_view kPollRecord =
    "Poll { id: \"myid\", mode: \"listen\", setup: false, live: false, psyche: false, timeout: 500, "
    "session_id: None, pulse_interval: None, once: false }\n";

// What a stream must hold: nothing, exactly a text, or at least a text.
struct Want {
  enum Kind { kEmpty, kExact, kContains } kind = kEmpty;
  std::string text;
};
Want empty() { return {Want::kEmpty, {}}; }
Want exactly(std::string_view text) { return {Want::kExact, std::string(text)}; }
Want has(std::string_view text) { return {Want::kContains, std::string(text)}; }

void expect_stream(const char* name, const std::string& actual, const Want& want) {
  switch (want.kind) {
    case Want::kEmpty: EXPECT_EQ(actual, "") << name << " should be empty"; break;
    case Want::kExact: EXPECT_EQ(actual, want.text) << name; break;
    case Want::kContains: EXPECT_NE(actual.find(want.text), std::string::npos) << name << ": " << actual; break;
  }
}

struct StreamCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  Want out;
  Want err;
};

class Streams : public testing::TestWithParam<StreamCase> {};

TEST_P(Streams, GoWhereTheShellExpectsThem) {
  const StreamCase& c = GetParam();
  const Outcome o = kiv(c.args);
  EXPECT_EQ(o.status, c.status) << "stderr: " << o.err;
  expect_stream("stdout", o.out, c.out);
  expect_stream("stderr", o.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, Streams,
    testing::Values(
        // Help, the version and successful parses: stdout only, status 0.
        StreamCase{"LongHelp", {"--help"}, 0, has("Usage: kiv"), empty()},
        StreamCase{"ShortHelp", {"-h"}, 0, has("Usage: kiv"), empty()},
        StreamCase{"ShortHelpBeforeVersion", {"-hV"}, 0, has("Usage: kiv"), empty()},
        StreamCase{"HelpCommand", {"help", "poll"}, 0, has("Usage: kiv poll"), empty()},
        StreamCase{"HelpOfHelp", {"help", "--help"}, 0, has("Usage: kiv help [COMMAND]...\n"), empty()},
        StreamCase{"ShortHelpOfHelp", {"help", "-h"}, 0, has("Usage: kiv help [COMMAND]...\n"), empty()},
        StreamCase{"HelpHelp", {"help", "help"}, 0, has("Usage: kiv help [COMMAND]...\n"), empty()},
        StreamCase{"LiveHelpOfHelp", {"live", "help", "--help"}, 0, has("Usage: kiv live help [COMMAND]...\n"),
                   empty()},
        // No command at all: help, but as a failure, on stderr.
        StreamCase{"NothingGiven", {}, 2, empty(), has("Usage: kiv")},
        StreamCase{"LiveAlone", {"live"}, 2, empty(), has("Usage: kiv live")},
        StreamCase{"Version", {"--version"}, 0, exactly("kiv 1.10.3\n"), empty()},
        StreamCase{"Poll", {"poll", "myid"}, 0, exactly(kPollRecord), empty()},
        StreamCase{"HiddenCommand", {"hook-check"}, 0, exactly("HookCheck\n"), empty()},
        // Usage errors: stderr only, status 2.
        StreamCase{"UnknownCommand", {"foobar"}, 2, empty(), has("'foobar'")},
        StreamCase{"MissingArgument", {"poll"}, 2, empty(), has("<ID>")},
        StreamCase{"BadNumber", {"live", "start", "x", "--period", "soon"}, 2, empty(), has("'soon'")},
        StreamCase{"InvalidUtf8", {"setup", "\xff"}, 2, empty(), has("invalid UTF-8")},
        StreamCase{"LiveWithoutCommand", {"live", "--period", "5"}, 2, empty(), has("error:")},
        // A help path names commands that exist: a leaf has no `help`, and
        // the help command has no sub-commands.
        StreamCase{"HelpPastALeaf", {"help", "ask", "help"}, 2, empty(), has("unrecognized subcommand 'help'")},
        StreamCase{"HelpBelowHelp", {"help", "help", "ask"}, 2, empty(), has("unrecognized subcommand 'ask'")}),
    case_name<StreamCase>);

struct SuggestionCase {
  const char* name;
  std::vector<std::string> args;
  std::string suggested;  // empty: no tip at all
};

class Suggestions : public testing::TestWithParam<SuggestionCase> {};

TEST_P(Suggestions, AreShownWithTheError) {
  const SuggestionCase& c = GetParam();
  const Outcome o = kiv(c.args);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  if (c.suggested.empty()) {
    EXPECT_EQ(o.err.find("similar"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("tip:"), std::string::npos) << o.err;
  } else {
    EXPECT_NE(o.err.find("tip:"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("'" + c.suggested + "'"), std::string::npos) << o.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, Suggestions,
    testing::Values(SuggestionCase{"Command", {"stup", "x"}, "setup"},
                    SuggestionCase{"LiveCommand", {"live", "reviv", "x"}, "revive"},
                    SuggestionCase{"Option", {"poll", "myid", "--timout", "5"}, "--timeout"},
                    // The `--` tip only where a positional could take the word.
                    SuggestionCase{"DashDashWithOnlyPositionals", {"list-working", "me", "-q"}, "-- -q"},
                    SuggestionCase{"NoDashDashWithoutPositionals", {"doctor", "-q"}, ""},
                    // Letter case alone differs, or differs besides a slip.
                    SuggestionCase{"CommandInCapitals", {"POLL", "x"}, "poll"},
                    SuggestionCase{"HelpInCapitals", {"--HELP"}, "--help"},
                    SuggestionCase{"OptionInCapitals", {"poll", "myid", "--TIMEOUT", "3"}, "--timeout"},
                    SuggestionCase{"LiveCommandMixedCase", {"live", "Reviv", "x"}, "revive"},
                    // hook-check is hidden: a near miss must not reveal it.
                    SuggestionCase{"NeverAHiddenCommand", {"hook-chek"}, ""}),
    case_name<SuggestionCase>);

TEST(Suggestions, NeverNameAHiddenCommand) {
  const Outcome o = kiv({"hook-chek"});
  EXPECT_EQ(o.err.find("hook-check"), std::string::npos) << o.err;
}

bool has_escape(const std::string& text) { return text.find('\x1b') != std::string::npos; }

struct ColourCase {
  const char* name;
  std::vector<std::string> args;
  Sink out;
  Sink err;
  Env env;
  bool out_coloured;
  bool err_coloured;
};

class Colour : public testing::TestWithParam<ColourCase> {};

// Each stream is decided on its own.
TEST_P(Colour, OnlyWhereThatStreamIsATerminal) {
  const ColourCase& c = GetParam();
  const Outcome o = kiv(c.args, c.out, c.err, c.env);
  EXPECT_EQ(has_escape(o.out), c.out_coloured) << "stdout: " << testing::PrintToString(o.out);
  EXPECT_EQ(has_escape(o.err), c.err_coloured) << "stderr: " << testing::PrintToString(o.err);
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, Colour,
    testing::Values(
        ColourCase{"ErrorToTerminal", {"foobar"}, Sink::kPipe, Sink::kTerminal, {}, false, true},
        ColourCase{"ErrorToPipeStdoutTerminal", {"foobar"}, Sink::kTerminal, Sink::kPipe, {}, false, false},
        ColourCase{"HelpToTerminal", {"--help"}, Sink::kTerminal, Sink::kPipe, {}, true, false},
        ColourCase{"HelpToPipeStderrTerminal", {"--help"}, Sink::kPipe, Sink::kTerminal, {}, false, false},
        ColourCase{"EmptyInputHelpToTerminal", {}, Sink::kPipe, Sink::kTerminal, {}, false, true},
        ColourCase{"RecordToTerminal", {"poll", "myid"}, Sink::kTerminal, Sink::kPipe, {}, false, false}),
    case_name<ColourCase>);

// The colour conventions, each case on a terminal and in a pipe.
struct ColourEnvCase {
  const char* name;
  Env env;
  bool on_terminal;
  bool in_pipe;
};

class ColourEnvironment : public testing::TestWithParam<ColourEnvCase> {};

TEST_P(ColourEnvironment, FollowsTheConventions) {
  const ColourEnvCase& c = GetParam();
  const Outcome terminal = kiv({"foobar"}, Sink::kPipe, Sink::kTerminal, c.env);
  EXPECT_EQ(has_escape(terminal.err), c.on_terminal) << "terminal: " << testing::PrintToString(terminal.err);
  const Outcome pipe = kiv({"foobar"}, Sink::kPipe, Sink::kPipe, c.env);
  EXPECT_EQ(has_escape(pipe.err), c.in_pipe) << "pipe: " << testing::PrintToString(pipe.err);
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, ColourEnvironment,
    testing::Values(
        ColourEnvCase{"Nothing", {}, true, false},
        ColourEnvCase{"NoColor", {{"NO_COLOR", "1"}}, false, false},
        ColourEnvCase{"EmptyNoColor", {{"NO_COLOR", ""}}, true, false},
        ColourEnvCase{"NoColorWinsOverForce", {{"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}}, false, false},
        ColourEnvCase{"CliColorZero", {{"CLICOLOR", "0"}}, false, false},
        ColourEnvCase{"CliColorOne", {{"CLICOLOR", "1"}}, true, false},
        ColourEnvCase{"Force", {{"CLICOLOR_FORCE", "1"}}, true, true},
        ColourEnvCase{"ForceZero", {{"CLICOLOR_FORCE", "0"}}, true, false},
        ColourEnvCase{"EmptyForce", {{"CLICOLOR_FORCE", ""}}, true, false},
        ColourEnvCase{"ForceWinsOverCliColorZero", {{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "1"}}, true, true},
        ColourEnvCase{"DumbTerminal", {{"TERM", "dumb"}}, false, false},
        ColourEnvCase{"ForceOnADumbTerminal", {{"TERM", "dumb"}, {"CLICOLOR_FORCE", "1"}}, true, true},
        ColourEnvCase{"OtherTerminal", {{"TERM", "xterm-256color"}}, true, false}),
    case_name<ColourEnvCase>);

// Colour decorates the text and changes nothing else (on a terminal as wide
// as the layout a pipe gets).
TEST(Colour, IsThePlainTextDecorated) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"help", "live"}}) {
    const Outcome plain = kiv(args);
    const Outcome coloured = kiv(args, Sink::kTerminal, Sink::kPipe, {}, 100);
    ASSERT_TRUE(has_escape(coloured.out));
    EXPECT_EQ(frontend::strip_ansi(coloured.out), plain.out);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"stup", "x"}, {"poll", "myid", "--timout", "5"}, {"setup", "\xff"}}) {
    const Outcome plain = kiv(args);
    const Outcome coloured = kiv(args, Sink::kPipe, Sink::kTerminal, {}, 100);
    ASSERT_TRUE(has_escape(coloured.err));
    EXPECT_EQ(frontend::strip_ansi(coloured.err), plain.err);
  }
}

// Terminal columns of a line: one per code point, two for the few wide
// characters (none occur in kiv's help, whose texts are ASCII and dashes).
std::size_t columns(std::string_view line) {
  std::size_t n = 0;
  for (char c : line) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
  return n;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Every help the program has: the root's, each shown command's and each
// `live` command's, as listed under "Commands:".
std::vector<std::vector<std::string>> every_help() {
  std::vector<std::vector<std::string>> all = {{"--help"}};
  for (const std::vector<std::string>& parent : {std::vector<std::string>{}, {"live"}}) {
    std::vector<std::string> args = parent;
    args.push_back("--help");
    bool listing = false;
    for (const std::string& line : lines(kiv(args).out)) {
      if (line == "Commands:") {
        listing = true;
      } else if (listing && line.starts_with("  ") && line[2] != ' ') {
        std::vector<std::string> command = parent;
        command.push_back(line.substr(2, line.find(' ', 2) - 2));
        command.push_back("--help");
        all.push_back(command);
      } else if (listing && !line.starts_with("  ")) {
        listing = false;
      }
    }
  }
  return all;
}

// Help fits the terminal it is written to, at most 100 columns, and
// wrapping changes only where lines break.
TEST(HelpWidth, FitsTheTerminal) {
  const std::vector<std::vector<std::string>> helps = every_help();
  ASSERT_GT(helps.size(), 30u);
  for (const unsigned short terminal : std::vector<unsigned short>{40, 80, 200}) {
    const std::size_t width = std::min<std::size_t>(terminal, 100);
    std::size_t widest = 0;
    for (const std::vector<std::string>& args : helps) {
      SCOPED_TRACE(testing::PrintToString(args) + " at " + std::to_string(terminal));
      const Outcome o = kiv(args, Sink::kTerminal, Sink::kPipe, {}, terminal);
      ASSERT_EQ(o.status, 0) << o.out;
      const std::string text = frontend::strip_ansi(o.out);
      for (const std::string& line : lines(text)) {
        widest = std::max(widest, columns(line));
        const bool one_word = line.find(' ', line.find_first_not_of(' ')) == std::string::npos;
        EXPECT_TRUE(columns(line) <= width || one_word) << testing::PrintToString(line);
      }
      EXPECT_EQ(words(text), words(kiv(args).out));
    }
    // Wide terminals get the whole 100 columns, not more.
    if (terminal >= 100) {
      EXPECT_EQ(widest, 100u);
    }
  }
}

// Without a size from the terminal, COLUMNS gives the width; a pipe gets 100.
TEST(HelpWidth, ComesFromColumnsWhenTheTerminalHasNoSize) {
  const Outcome sized = kiv({"poll", "--help"}, Sink::kTerminal, Sink::kPipe, {{"COLUMNS", "50"}}, 0);
  std::size_t widest = 0;
  for (const std::string& line : lines(frontend::strip_ansi(sized.out))) widest = std::max(widest, columns(line));
  EXPECT_LE(widest, 50u);
  EXPECT_GT(widest, 40u);
  const Outcome piped = kiv({"poll", "--help"}, Sink::kPipe, Sink::kPipe, {{"COLUMNS", "50"}});
  widest = 0;
  for (const std::string& line : lines(piped.out)) widest = std::max(widest, columns(line));
  EXPECT_GT(widest, 50u);
}

// Terminal columns of a line with wide characters: two for the CJK and
// emoji blocks the error cases use, one for any other code point.
std::size_t wide_columns(std::string_view line) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < line.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3Fu);
    const bool wide = (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
                      (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0x1F300 && cp <= 0x1F64F);
    n += wide ? 2 : 1;
    i += length;
  }
  return n;
}

// The text of `line` from column `from` on (wide characters as above).
std::string from_column(const std::string& line, std::size_t from) {
  for (std::size_t i = 0; i <= line.size(); ++i)
    if (wide_columns(line.substr(0, i)) == from) return line.substr(i);
  return {};
}

// The quoted words of a message line: 'like this', kept whole.
std::vector<std::string> quoted_words(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t open = text.find(" '"); open != std::string::npos; open = text.find(" '", open + 1)) {
    const std::size_t close = text.find('\'', open + 2);
    if (close == std::string::npos) break;
    out.push_back(text.substr(open + 1, close - open));
  }
  return out;
}

struct ErrorWidthCase {
  const char* name;
  std::vector<std::string> args;
  std::string blamed;  // how the excerpt shows the blamed word
};

class ErrorWidth : public testing::TestWithParam<ErrorWidthCase> {};

// An error on a terminal fits it: no line is wider, the excerpt and its
// carets each take one row with the carets under the blamed word, quoted
// words are never broken, and apart from the excerpt the words are those of
// the message a pipe gets.
TEST_P(ErrorWidth, FitsTheTerminal) {
  const ErrorWidthCase& c = GetParam();
  const Outcome piped = kiv(c.args);
  ASSERT_EQ(piped.status, 2);
  for (const unsigned short width : {static_cast<unsigned short>(40), static_cast<unsigned short>(80)}) {
    SCOPED_TRACE(std::to_string(width) + " columns");
    const Outcome o = kiv(c.args, Sink::kPipe, Sink::kTerminal, {}, width);
    ASSERT_EQ(o.status, 2);
    const std::vector<std::string> shown = lines(frontend::strip_ansi(o.err));
    std::size_t carets = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_LE(wide_columns(shown[i]), width) << o.err;
      if (shown[i].find('^') != std::string::npos) carets = i;
    }
    ASSERT_GT(carets, 0u) << o.err;
    const std::string& caret_line = shown[carets];
    const std::size_t start = caret_line.find('^');
    EXPECT_EQ(caret_line.find_first_not_of('^', start), std::string::npos) << "carets in one run";
    // The carets span the shown word: it starts as expected (a word too
    // wide for the row is cut) and a blank or the row's end follows it.
    const std::string above = from_column(shown[carets - 1], start);
    EXPECT_TRUE(above.starts_with(c.blamed)) << above << "\n" << o.err;
    const std::string after = from_column(shown[carets - 1], caret_line.size());
    EXPECT_TRUE(after.empty() || after.starts_with(" ")) << after << "\n" << o.err;

    // Everything but the excerpt reads as on the pipe.
    std::string rest;
    for (std::size_t i = 0; i < shown.size(); ++i)
      if (i + 1 != carets && i != carets) rest += shown[i] + "\n";
    std::string piped_rest;
    const std::vector<std::string> piped_lines = lines(piped.err);
    for (std::size_t i = 0; i < piped_lines.size(); ++i)
      if (piped_lines[i].find('^') == std::string::npos &&
          (i + 1 >= piped_lines.size() || piped_lines[i + 1].find('^') == std::string::npos))
        piped_rest += piped_lines[i] + "\n";
    // Only blanks and line breaks differ (a quoted word wider than a row
    // must be broken, so words are compared as one run of characters).
    const auto squeezed = [](std::string text) {
      std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n'; });
      return text;
    };
    EXPECT_EQ(squeezed(rest), squeezed(piped_rest));
    for (const std::string& line : piped_lines) {
      if (!line.starts_with("error:") && !line.starts_with("  tip:")) continue;
      for (const std::string& quoted : quoted_words(line)) {
        if (wide_columns(quoted) + 7 > width) continue;  // no row holds it
        bool whole = false;
        for (const std::string& row : shown) whole = whole || row.find(quoted) != std::string::npos;
        EXPECT_TRUE(whole) << quoted << " is broken:\n" << o.err;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, ErrorWidth,
    testing::Values(
        ErrorWidthCase{"NumberTooLarge", {"poll", "myid", "--timeout", "99999999999999999999"}, "99999999999999999999"},
        ErrorWidthCase{"SuggestedCommand", {"pol"}, "pol"},
        ErrorWidthCase{"FarAlongALongLine",
                       {"live", "start", "waffle", "--period", "600", "alpha", "bravo", "charlie", "delta", "echo",
                        "foxtrot", "golf", "hotel", "india"},
                       "alpha"},
        ErrorWidthCase{"LastOfManyLongWords",
                       {"poll", std::string(30, 'q'), "--session-id", std::string(30, 'r'), "--pulse-interval",
                        "5", "--no-such-option-at-all"},
                       "--no-such-option-at-all"},
        ErrorWidthCase{"WideCharactersBefore",
                       {"poll", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5"
                                "\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                        "--timeout", "soon"},
                       "soon"},
        ErrorWidthCase{"WideBlamedWord",
                       {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c"
                        "\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
                       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
        ErrorWidthCase{"BlamedWordWiderThanTheTerminal", {"poll", "myid", "--" + std::string(60, 'z')}, "--zzzzzz"}),
    case_name<ErrorWidthCase>);

struct WriteFailureCase {
  const char* name;
  std::vector<std::string> args;
  Sink out;
  Sink err;
  int status;
  Want err_text;  // checked only when stderr is a pipe
};

class WriteFailures : public testing::TestWithParam<WriteFailureCase> {};

// Output that could not be delivered is never a silent success, and a usage
// error keeps its status whatever happens to its message.
TEST_P(WriteFailures, AreReportedInTheStatus) {
  const WriteFailureCase& c = GetParam();
  const Outcome o = kiv(c.args, c.out, c.err);
  EXPECT_EQ(o.status, c.status) << "stderr: " << o.err;
  if (c.err == Sink::kPipe) expect_stream("stderr", o.err, c.err_text);
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, WriteFailures,
    testing::Values(
        WriteFailureCase{"HelpToClosedStdout", {"--help"}, Sink::kClosed, Sink::kPipe, 74, has("standard output")},
        WriteFailureCase{"HelpToFullDisk", {"--help"}, Sink::kFull, Sink::kPipe, 74, has("No space left")},
        WriteFailureCase{"VersionToClosedStdout", {"--version"}, Sink::kClosed, Sink::kPipe, 74,
                         has("standard output")},
        WriteFailureCase{"RecordToFullDisk", {"poll", "myid"}, Sink::kFull, Sink::kPipe, 74, has("standard output")},
        WriteFailureCase{"ErrorWithStdoutClosed", {"foobar"}, Sink::kClosed, Sink::kPipe, 2, has("'foobar'")},
        WriteFailureCase{"ErrorToClosedStderr", {"foobar"}, Sink::kPipe, Sink::kClosed, 2, empty()},
        WriteFailureCase{"ErrorToFullStderr", {"foobar"}, Sink::kPipe, Sink::kFull, 2, empty()}),
    case_name<WriteFailureCase>);

}  // namespace
