// What a program built on the engine shows and exits with: the stream and
// status of each kind of outcome, write failures, and the colour and width
// rules of a stream, on pipes, files, /dev/full and pseudo-terminals.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "argwright/errors/error.hpp"
#include "argwright/render/help.hpp"
#include "argwright/render/layout.hpp"
#include "argwright/walk/format_error.hpp"
#include "argwright/walk/parser.hpp"
#include "argwright/docs/exit_statuses.hpp"
#include "argwright/program/program.hpp"
#include "engine_test_support.hpp"
#include "test_grammar.hpp"

namespace engine_test {
namespace {

using argwright::Channel;
using argwright::ErrorKind;
using argwright::Style;

struct DispositionCase {
  ErrorKind kind;
  Channel channel;
  int status;
};

// Every kind, so that a kind added later without a decision shows up here.
TEST(ProgramDisposition, OfEveryKind) {
  const DispositionCase cases[] = {
      {ErrorKind::HelpShown, Channel::kStandardOutput, 0},
      {ErrorKind::VersionShown, Channel::kStandardOutput, 0},
      // Help shown because a command is missing is a failure.
      {ErrorKind::HelpOnEmptyInput, Channel::kStandardError, 2},
      {ErrorKind::CommandNotRecognized, Channel::kStandardError, 2},
      {ErrorKind::ArgumentNotRecognized, Channel::kStandardError, 2},
      {ErrorKind::RequiredValueMissing, Channel::kStandardError, 2},
      {ErrorKind::ValueInvalid, Channel::kStandardError, 2},
      {ErrorKind::CommandRequired, Channel::kStandardError, 2},
      {ErrorKind::GrammarInvalid, Channel::kStandardError, 70},
      {ErrorKind::ArgumentConflict, Channel::kStandardError, 2},
  };
  for (const DispositionCase& c : cases) {
    SCOPED_TRACE(argwright::to_string(c.kind));
    const argwright::Disposition d = argwright::disposition_for(c.kind);
    EXPECT_EQ(d.channel, c.channel);
    EXPECT_EQ(d.status, c.status);
  }
}

// The exit-status table a manual page lists is the statuses `report` uses.
TEST(ProgramDisposition, ExitStatusDocsListEachStatusOnce) {
  std::vector<int> listed;
  for (const argwright::ExitStatusDoc& doc : argwright::kExitStatusDocs) {
    EXPECT_FALSE(doc.meaning.empty());
    listed.push_back(doc.status);
  }
  EXPECT_EQ(listed, (std::vector<int>{argwright::kExitSuccess, argwright::kExitUsage, argwright::kExitSoftware,
                                      argwright::kExitIoError}));
}

// One name for the program in usage, in the error's context line, in the
// version and in write-failure reports: the file-name part of the first
// word, else the root's name.
TEST(ProgramName, IsTheSameInUsageErrorsAndTheVersion) {
  struct Case {
    const char* first_word;
    const char* name;
  };
  const Case cases[] = {
      {"tool", "tool"},
      {"/opt/tool/bin/tool-dev", "tool-dev"},
      {"./t", "t"},
      {"", "tool"},
      {"bin/", "tool"},
      {"/usr/bin/\x1b[31mt", "\\u{1b}[31mt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_word);
    const std::string name = c.name;
    EXPECT_EQ(argwright::program_name(c.first_word, kTool.name), name);
    auto version = run(kTool, {c.first_word, "-V"});
    ASSERT_FALSE(version->result);
    EXPECT_EQ(version->result.error().message(), name + " 2.0.1\n");
    EXPECT_EQ(version->result.error().program(), name);
    auto usage = run(kTool, {c.first_word, "fetch", "a", "--nope"});
    ASSERT_FALSE(usage->result);
    EXPECT_NE(usage->result.error().message().find("\n  " + name + " fetch a --nope\n"), std::string::npos)
        << usage->result.error().message();
    EXPECT_NE(usage->result.error().message().find("Usage: " + name + " fetch "), std::string::npos);
    EXPECT_EQ(usage->result.error().program(), name);
  }
}

// -V/--version answers with the version of the command it is given to,
// which the text names as usage does; a command without a version of its
// own does not take its parent's.
constexpr argwright::Command kVersionedSubcommands[] = {
    argwright::command("serve", "Serve requests").with_version("2.0"),
    argwright::command("plain", "No version of its own"),
};
constexpr auto kVersioned =
    argwright::command("tool", "A tool").with_subcommands<kVersionedSubcommands>().with_version("1.0");

TEST(ProgramVersion, IsThatOfTheCommandItIsGivenTo) {
  struct Case {
    std::vector<std::string> words;
    std::string shown;  // the version text, or "!Kind"
  };
  const Case cases[] = {
      {{"tool", "--version"}, "tool 1.0\n"},
      {{"tool", "-V", "serve"}, "tool 1.0\n"},
      {{"tool", "serve", "--version"}, "tool serve 2.0\n"},
      {{"/opt/bin/tool", "serve", "-V"}, "tool serve 2.0\n"},
      {{"tool", "plain", "--version"}, "!ArgumentNotRecognized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    auto parsed = run(kVersioned, c.words);
    ASSERT_FALSE(parsed->result);
    const argwright::Error& e = parsed->result.error();
    EXPECT_EQ(e.kind() == ErrorKind::VersionShown ? e.message() : "!" + std::string(argwright::to_string(e.kind())),
              c.shown);
  }
}

std::string contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

argwright::Error error_of(std::vector<std::string> words) {
  auto parsed = run(kTool, std::move(words));
  if (parsed->result) {
    ADD_FAILURE() << "parsed";
    return argwright::format_error(kTool, "tool", ErrorKind::CommandRequired, "unexpectedly parsed");
  }
  return parsed->result.error();
}

// Removes the variables the presentation reads for the length of a test and
// puts back what was there, so that neither the test's environment nor one
// case can change another.
class ProgramEnvironment : public testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"NO_COLOR", "CLICOLOR", "CLICOLOR_FORCE", "TERM", "COLUMNS"};

  void SetUp() override {
    for (const char* name : kVariables) {
      if (const char* value = std::getenv(name)) saved_[name] = value;
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const char* name : kVariables) {
      if (const auto it = saved_.find(name); it != saved_.end())
        setenv(name, it->second.c_str(), 1);
      else
        unsetenv(name);
    }
  }
  static void set(const std::map<std::string, std::string>& variables) {
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::map<std::string, std::string> saved_;
};

using ProgramReport = ProgramEnvironment;

// Files stand in for the two streams: each outcome lands on one of them,
// exactly as its message, and returns its status.
TEST_F(ProgramReport, WritesTheMessageToItsStreamAndReturnsTheStatus) {
  struct Case {
    const char* name;
    argwright::Error error;
    bool to_out;
    int status;
  };
  const Case cases[] = {
      {"Help", error_of({"tool", "--help"}), true, 0},
      {"Version", error_of({"tool", "-V"}), true, 0},
      {"HelpOnEmptyInput", error_of({"tool"}), false, 2},
      {"UnknownCommand", error_of({"tool", "nope"}), false, 2},
      {"MissingArgument", error_of({"tool", "tally"}), false, 2},
      {"GrammarInvalid", argwright::format_error(kTool, "tool", ErrorKind::GrammarInvalid, "declared wrong"), false,
       70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    EXPECT_EQ(argwright::report(c.error, out, err), c.status);
    EXPECT_EQ(contents(out), c.to_out ? c.error.message() : "");
    EXPECT_EQ(contents(err), c.to_out ? "" : c.error.message());
    std::fclose(out);
    std::fclose(err);
  }
}

// Output that cannot be delivered is never a silent success; a failure keeps
// its own status whatever becomes of its message.
TEST_F(ProgramReport, WriteFailures) {
  struct Case {
    const char* name;
    argwright::Error error;
    bool out_full;  // else stderr is /dev/full
    int status;
    std::string err;  // what the stand-in for stderr holds, when it is a file
  };
  const Case cases[] = {
      {"HelpToFullStdout", error_of({"/usr/bin/tool", "--help"}), true, 74,
       "tool: cannot write to standard output: No space left on device\n"},
      {"VersionToFullStdout", error_of({"./tool-dev", "-V"}), true, 74,
       "tool-dev: cannot write to standard output: No space left on device\n"},
      {"ErrorWithFullStdout", error_of({"tool", "nope"}), true, 2, error_of({"tool", "nope"}).message()},
      {"ErrorToFullStderr", error_of({"tool", "nope"}), false, 2, ""},
      {"HelpOnEmptyInputToFullStderr", error_of({"tool"}), false, 2, ""},
      {"GrammarInvalidToFullStderr", argwright::format_error(kTool, "tool", ErrorKind::GrammarInvalid, "x"), false,
       70, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::FILE* full = std::fopen("/dev/full", "w");
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(full != nullptr && file != nullptr);
    EXPECT_EQ(c.out_full ? argwright::report(c.error, full, file) : argwright::report(c.error, file, full), c.status);
    if (c.out_full) {
      EXPECT_EQ(contents(file), c.err);
    }
    std::fclose(full);
    std::fclose(file);
  }
}

TEST_F(ProgramReport, DeliverTurnsOnlyASuccessIntoAnOutputFailure) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(argwright::deliver(full, "text\n", argwright::kExitSuccess, "tool"), argwright::kExitIoError);
  EXPECT_EQ(argwright::deliver(full, "text\n", argwright::kExitUsage, "tool"), argwright::kExitUsage);
  std::fclose(full);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(argwright::deliver(file, "text\n", argwright::kExitSuccess, "tool"), argwright::kExitSuccess);
  EXPECT_EQ(contents(file), "text\n");
  std::fclose(file);
}

// A pseudo-terminal in raw mode (no line-feed translation) of the given
// width; 0 columns is a terminal that does not know its size.
class Terminal {
 public:
  explicit Terminal(unsigned short columns) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, nullptr, &raw, &size) != 0) return;
    stream_ = fdopen(slave_, "w");
  }
  ~Terminal() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  std::FILE* stream() const { return stream_; }

  // What was written to the terminal, once `size` bytes arrived or nothing
  // more came for a while.
  std::string read(std::size_t size) const {
    std::string text;
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    while (text.size() < size && poll(&ready, 1, 2000) == 1) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* stream_ = nullptr;
};

using ProgramPresentation = ProgramEnvironment;

// The colour conventions, each case on a terminal and in a pipe.
TEST_F(ProgramPresentation, ColourFollowsTheConventions) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    bool on_terminal;
    bool in_pipe;
  };
  const Case cases[] = {
      {"Nothing", {}, true, false},
      {"NoColor", {{"NO_COLOR", "1"}}, false, false},
      {"EmptyNoColor", {{"NO_COLOR", ""}}, true, false},
      {"NoColorWinsOverForce", {{"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}}, false, false},
      {"CliColorZero", {{"CLICOLOR", "0"}}, false, false},
      {"CliColorOne", {{"CLICOLOR", "1"}}, true, false},
      {"Force", {{"CLICOLOR_FORCE", "1"}}, true, true},
      {"ForceZero", {{"CLICOLOR_FORCE", "0"}}, true, false},
      {"EmptyForce", {{"CLICOLOR_FORCE", ""}}, true, false},
      {"ForceWinsOverCliColorZero", {{"CLICOLOR", "0"}, {"CLICOLOR_FORCE", "1"}}, true, true},
      {"DumbTerminal", {{"TERM", "dumb"}}, false, false},
      {"ForceOnADumbTerminal", {{"TERM", "dumb"}, {"CLICOLOR_FORCE", "1"}}, true, true},
      {"OtherTerminal", {{"TERM", "xterm-256color"}}, true, false},
  };
  const Terminal terminal(80);
  ASSERT_NE(terminal.stream(), nullptr);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::FILE* pipe_stream = fdopen(fds[1], "w");
  ASSERT_NE(pipe_stream, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(c.env);
    EXPECT_EQ(argwright::presentation_for(terminal.stream()).style, c.on_terminal ? Style::kAnsi : Style::kPlain);
    EXPECT_EQ(argwright::presentation_for(pipe_stream).style, c.in_pipe ? Style::kAnsi : Style::kPlain);
  }
  std::fclose(pipe_stream);
  close(fds[0]);
}

// The terminal's own width, else COLUMNS, never more than kMessageWidth;
// anything but a terminal gets kMessageWidth whatever COLUMNS says.
TEST_F(ProgramPresentation, WidthComesFromTheTerminal) {
  struct Case {
    const char* name;
    unsigned short terminal;  // 0: a terminal without a size; 1: not a terminal
    std::optional<std::string> columns;
    std::size_t width;
  };
  const Case cases[] = {
      {"Terminal", 60, std::nullopt, 60},
      {"TerminalOverColumns", 60, "50", 60},
      {"WideTerminal", 200, std::nullopt, 100},
      {"Columns", 0, "50", 50},
      {"WideColumns", 0, "500", 100},
      {"NoSizeAtAll", 0, std::nullopt, 100},
      {"ColumnsZero", 0, "0", 100},
      {"ColumnsNotANumber", 0, "wide", 100},
      {"ColumnsWithTrailingText", 0, "50x", 100},
      {"ColumnsNegative", 0, "-50", 100},
      {"PipeIgnoresColumns", 1, "50", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(c.columns ? std::map<std::string, std::string>{{"COLUMNS", *c.columns}} : std::map<std::string, std::string>{});
    if (c.terminal == 1) {
      std::FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(argwright::presentation_for(file).width, c.width);
      std::fclose(file);
    } else {
      const Terminal terminal(c.terminal);
      ASSERT_NE(terminal.stream(), nullptr);
      EXPECT_EQ(argwright::presentation_for(terminal.stream()).width, c.width);
    }
  }
}

// On a terminal the message is rendered for it: coloured, and laid out at
// its width; the text a pipe gets is the plain message.
TEST_F(ProgramPresentation, ReportRendersForTheStreamItWritesTo) {
  const argwright::Error help = error_of({"tool", "fetch", "--help"});
  const std::string expected = help.render(Style::kAnsi, 40);
  ASSERT_NE(expected, help.message());
  const Terminal terminal(40);
  ASSERT_NE(terminal.stream(), nullptr);
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(argwright::report(help, terminal.stream(), err), 0);
  EXPECT_EQ(terminal.read(expected.size()), expected);

  const argwright::Error usage = error_of({"tool", "nope"});
  EXPECT_EQ(argwright::report(usage, terminal.stream(), err), 2);
  EXPECT_EQ(contents(err), usage.message());
  std::fclose(err);
}

}  // namespace
}  // namespace engine_test
