// The kiv program as a shell sees it: which stream gets what, exit
// statuses, colour, suggestions and write failures.

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.hpp"

namespace {

using frontend::Outcome;
using frontend::Invocation;
using frontend::Sink;

const std::string kKiv = KIV_PROGRAM;

Outcome kiv(std::vector<std::string> args, Sink out = Sink::kPipe, Sink err = Sink::kPipe,
            std::optional<std::string> no_color = std::nullopt) {
  Invocation how;
  how.args = std::move(args);
  how.out = out;
  how.err = err;
  how.no_color = std::move(no_color);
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
        StreamCase{"HelpCommand", {"help", "poll"}, 0, has("Usage: kiv poll"), empty()},
        StreamCase{"NothingGiven", {}, 0, has("Usage: kiv"), empty()},
        StreamCase{"LiveAlone", {"live"}, 0, has("Usage: kiv live"), empty()},
        StreamCase{"Version", {"--version"}, 0, exactly("kiv 1.10.3\n"), empty()},
        StreamCase{"Poll", {"poll", "myid"}, 0, exactly(kPollRecord), empty()},
        StreamCase{"HiddenCommand", {"hook-check"}, 0, exactly("HookCheck\n"), empty()},
        // Usage errors: stderr only, status 2.
        StreamCase{"UnknownCommand", {"foobar"}, 2, empty(), has("'foobar'")},
        StreamCase{"MissingArgument", {"poll"}, 2, empty(), has("<ID>")},
        StreamCase{"BadNumber", {"live", "start", "x", "--period", "soon"}, 2, empty(), has("'soon'")},
        StreamCase{"InvalidUtf8", {"setup", "\xff"}, 2, empty(), has("invalid UTF-8")},
        StreamCase{"LiveWithoutCommand", {"live", "--period", "5"}, 2, empty(), has("error:")}),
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
  std::optional<std::string> no_color;
  bool out_coloured;
  bool err_coloured;
};

class Colour : public testing::TestWithParam<ColourCase> {};

// Each stream is decided on its own: colour only where that stream is a
// terminal and NO_COLOR is unset or empty.
TEST_P(Colour, OnlyOnATerminalWithoutNoColor) {
  const ColourCase& c = GetParam();
  const Outcome o = kiv(c.args, c.out, c.err, c.no_color);
  EXPECT_EQ(has_escape(o.out), c.out_coloured) << "stdout: " << testing::PrintToString(o.out);
  EXPECT_EQ(has_escape(o.err), c.err_coloured) << "stderr: " << testing::PrintToString(o.err);
}

INSTANTIATE_TEST_SUITE_P(
    Kiv, Colour,
    testing::Values(
        ColourCase{"ErrorToTerminal", {"foobar"}, Sink::kPipe, Sink::kTerminal, std::nullopt, false, true},
        ColourCase{"ErrorToTerminalNoColor", {"foobar"}, Sink::kPipe, Sink::kTerminal, "1", false, false},
        ColourCase{"ErrorToTerminalEmptyNoColor", {"foobar"}, Sink::kPipe, Sink::kTerminal, "", false, true},
        ColourCase{"ErrorToPipe", {"foobar"}, Sink::kPipe, Sink::kPipe, std::nullopt, false, false},
        ColourCase{"ErrorToPipeStdoutTerminal", {"foobar"}, Sink::kTerminal, Sink::kPipe, std::nullopt, false, false},
        ColourCase{"HelpToTerminal", {"--help"}, Sink::kTerminal, Sink::kPipe, std::nullopt, true, false},
        ColourCase{"HelpToTerminalNoColor", {"--help"}, Sink::kTerminal, Sink::kPipe, "yes", false, false},
        ColourCase{"HelpToPipe", {"--help"}, Sink::kPipe, Sink::kPipe, std::nullopt, false, false},
        ColourCase{"HelpToPipeStderrTerminal", {"--help"}, Sink::kPipe, Sink::kTerminal, std::nullopt, false, false},
        ColourCase{"EmptyInputHelpToTerminal", {}, Sink::kTerminal, Sink::kPipe, std::nullopt, true, false},
        ColourCase{"RecordToTerminal", {"poll", "myid"}, Sink::kTerminal, Sink::kPipe, std::nullopt, false, false}),
    case_name<ColourCase>);

// Colour decorates the text and changes nothing else.
TEST(Colour, IsThePlainTextDecorated) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"help", "live"}}) {
    const Outcome plain = kiv(args);
    const Outcome coloured = kiv(args, Sink::kTerminal);
    ASSERT_TRUE(has_escape(coloured.out));
    EXPECT_EQ(frontend::strip_ansi(coloured.out), plain.out);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"stup", "x"}, {"poll", "myid", "--timout", "5"}, {"setup", "\xff"}}) {
    const Outcome plain = kiv(args);
    const Outcome coloured = kiv(args, Sink::kPipe, Sink::kTerminal);
    ASSERT_TRUE(has_escape(coloured.err));
    EXPECT_EQ(frontend::strip_ansi(coloured.err), plain.err);
  }
}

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
