// The failure messages of the cli_parse cases, each shown once: the case
// steps from case_shape.hpp run against records that do not match, with the
// failures they report intercepted and compared in full.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "case_shape.hpp"
#include "cli/cli.hpp"

namespace {

using cli::Commands;
using cli::LiveCommands;
using cli_parse::expect_alternative;
using cli_parse::expect_command;
using cli_parse::expect_live_alternative;
using cli_parse::expect_rejected;
using cli_parse::ParseResult;

// A failure as the harness records it.
struct Reported {
  // True for a failure of the FAIL or ASSERT kind, false for one of the EXPECT kind.
  bool fatal;
  std::string message;
  std::string file;
  int line;
};

// GTEST_FAIL_AT writes its own "Failed" line before the case's text.
constexpr std::string_view kHarnessHeader = "Failed\n";

// Runs `body` as a case would run, and returns what it reported instead of
// letting it fail this test. A SCOPED_TRACE active here would be appended to
// every intercepted message, so traces go after the run.
template <class Body>
std::vector<Reported> run_case(Body body) {
  // Declared outside the inner block because the reporter writes into it and it must still be
  // readable after the reporter is gone.
  testing::TestPartResultArray results;
  {
    // Takes over failure reporting in its constructor and gives it back in its destructor. The
    // block around it ends the interception right after the body, so later failures count against
    // the real test. Failures raised on other threads are not caught.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // A failed step returns from the enclosing function, which here is only the body, so run_case
    // always goes on to collect the results.
    body();
  }
  std::vector<Reported> reported;
  for (int i = 0; i < results.size(); ++i) {
    const testing::TestPartResult& result = results.GetTestPartResult(i);
    std::string message = result.message();
    // Strips the header only from the front: "Failed\nassertion failed: x" becomes "assertion
    // failed: x", and a message without it stays whole.
    if (message.starts_with(kHarnessHeader)) message.erase(0, kHarnessHeader.size());
    // The file name may be null, and building a std::string from a null pointer is undefined, so
    // it becomes an empty string.
    reported.push_back({result.fatally_failed(), std::move(message),
                        result.file_name() != nullptr ? result.file_name() : "", result.line_number()});
  }
  return reported;
}

// The body reported exactly one fatal failure, with this text, at this line
// of this file.
void expect_one_failure(const std::vector<Reported>& reported, std::string_view message, int line) {
  // Must be the ASSERT form: with an empty vector, reported[0] below would be out of bounds. It
  // returns from this helper only, so the calling test carries on.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_TRUE(reported[0].fatal);
  EXPECT_EQ(reported[0].message, message);
  EXPECT_EQ(reported[0].file, __FILE__);
  EXPECT_EQ(reported[0].line, line);
}

// Builds a successful parse result around a hand-made command, so the tests can choose a record
// without depending on how the parser reads words.
ParseResult parsed_as(Commands command) { return cli::Cli{std::move(command)}; }

// Sets by hand the values that the expected messages quote; the remaining fields keep what the
// record's own initializers give them.
Commands::Poll default_poll() {
  Commands::Poll poll;
  poll.id = "myid";
  poll.mode = "listen";
  poll.timeout = 500;
  return poll;
}

TEST(CaseShape, ParseFailureShowsTheErrorsDebugDescription) {
  // poll without its id gives a real parser error for a missing value.
  const ParseResult parsed = cli::parse_args({"kiv", "poll"});
  // error() may only be read on a failed result, so the test stops here if the parse succeeded.
  ASSERT_FALSE(parsed.has_value());
  int line = 0;
  const auto reported = run_case([&] {
    // Has to stand directly above the step under test: __LINE__ + 1 is that step's line, and a
    // line put between them would break the comparison.
    line = __LINE__ + 1;
    CASE_REQUIRE(expect_alternative<Commands::Poll>(parsed, "expected Poll, got "));
    FAIL() << "reached the field checks of a failed parse";
  });
  // If the step had not ended the body, the FAIL after it would add a second failure and the count
  // of one would not hold.
  expect_one_failure(reported, "parse_args was expected to succeed but failed: " + parsed.error().debug_string(),
                     line);
  // The full comparison above takes its text from debug_string() itself; this one pins the opening
  // words and the error kind independently. at(0) throws on an empty list, since the helper's
  // ASSERT does not stop this test.
  EXPECT_TRUE(reported.at(0).message.starts_with(
      "parse_args was expected to succeed but failed: Error { kind: RequiredValueMissing, "))
      << reported.at(0).message;
}

TEST(CaseShape, CliWithoutCommandIsAFailure) {
  // A parse can succeed and still hold no command, which is a different failure from a parse error
  // and has its own message.
  const ParseResult parsed = cli::Cli{};
  int line = 0;
  const auto reported = run_case([&] {
    line = __LINE__ + 1;
    CASE_REQUIRE(expect_command(parsed));
    FAIL() << "reached the checks without a command";
  });
  expect_one_failure(reported, "the parsed Cli was expected to hold a command but holds none", line);
}

TEST(CaseShape, WrongAlternativeShowsTheParsedRecord) {
  // The values follow the field order shown in the message: target, from, reply_to, deferred.
  const ParseResult parsed = parsed_as(Commands::Send{"target", "from", std::nullopt, false});
  int line = 0;
  const auto reported = run_case([&] {
    line = __LINE__ + 1;
    CASE_REQUIRE(expect_alternative<Commands::Ring>(parsed, "expected Ring, got "));
    FAIL() << "reached the field checks of a wrong record";
  });
  expect_one_failure(
      reported, R"(expected Ring, got Send { target: "target", from: Some("from"), reply_to: None, deferred: false })",
      line);
}

struct WrongLiveRow {
  std::string_view what;
  Commands command;
  std::string_view message;
};

// A top-level Stop must not pass for `live stop`, and the message has to
// show which of the two was parsed.
TEST(CaseShape, WrongLiveAlternativeShowsTheLiveWrapper) {
  // Both rows hold a Stop with the same values, so only the "Live { command: ... }" wrapper in the
  // message tells them apart.
  const WrongLiveRow rows[] = {
      {"Live holding another sub-command", Commands::Live{LiveCommands::Stop{"myid", false}},
       R"(expected Live Start, got Live { command: Stop { id: Some("myid"), all: false } })"},
      {"a top-level command", Commands::Stop{"myid", false},
       R"(expected Live Start, got Stop { id: Some("myid"), all: false })"},
  };
  for (const WrongLiveRow& row : rows) {
    const ParseResult parsed = parsed_as(row.command);
    int line = 0;
    const auto reported = run_case([&] {
      line = __LINE__ + 1;
      CASE_REQUIRE(expect_live_alternative<LiveCommands::Start>(parsed, "expected Live Start, got "));
      FAIL() << "reached the field checks of a wrong record";
    });
    SCOPED_TRACE(row.what);
    expect_one_failure(reported, row.message, line);
  }
}

// The three-line form, with each side in the text form of its field type.
TEST(CaseShape, FailedEqualityShowsBothSides) {
  Commands::Poll poll = default_poll();
  LiveCommands::AmendSignoff amend{"quill", {"extra"}};
  struct Row {
    std::string_view what;
    // A plain function pointer, which only lambdas without captures convert to. The records and
    // the line variable are therefore passed as parameters.
    void (*body)(const Commands::Poll&, const LiveCommands::AmendSignoff&, int&);
    std::string_view message;
  };
  const Row rows[] = {
      {"text", [](const Commands::Poll& p, const LiveCommands::AmendSignoff&, int& line) {
         line = __LINE__ + 1;
         CASE_EQ(p.id, "other");
       },
       "assertion `left == right` failed\n  left: \"myid\"\n right: \"other\""},
      {"absent optional", [](const Commands::Poll& p, const LiveCommands::AmendSignoff&, int& line) {
         line = __LINE__ + 1;
         // default_poll never sets session_id, so the left side is None, and the bare string on
         // the right is shown as Some, in the form of the optional field.
         CASE_EQ(p.session_id, "abc-123-uuid");
       },
       "assertion `left == right` failed\n  left: None\n right: Some(\"abc-123-uuid\")"},
      {"number", [](const Commands::Poll& p, const LiveCommands::AmendSignoff&, int& line) {
         line = __LINE__ + 1;
         CASE_EQ(p.timeout, 250);
       },
       "assertion `left == right` failed\n  left: 500\n right: 250"},
      {"list", [](const Commands::Poll&, const LiveCommands::AmendSignoff& a, int& line) {
         line = __LINE__ + 1;
         CASE_EQ(a.message, {"extra", "work"});
       },
       "assertion `left == right` failed\n  left: [\"extra\"]\n right: [\"extra\", \"work\"]"},
  };
  for (const Row& row : rows) {
    int line = 0;
    // The body writes line before its step fails, so the value is ready when the failure is
    // compared below.
    const auto reported = run_case([&] { row.body(poll, amend, line); });
    SCOPED_TRACE(row.what);
    expect_one_failure(reported, row.message, line);
  }
}

TEST(CaseShape, FailedPlainAssertionShowsTheCondition) {
  Commands::Poll poll = default_poll();
  poll.setup = true;
  int line = 0;
  const auto reported = run_case([&] {
    line = __LINE__ + 1;
    // The message quotes the condition as written here, so renaming poll changes the expected text
    // too.
    CASE_ASSERT(!poll.setup);
  });
  expect_one_failure(reported, "assertion failed: !poll.setup", line);
}

TEST(CaseShape, FirstFailedCheckEndsTheCase) {
  const Commands::Poll poll = default_poll();
  bool later_check_evaluated = false;
  int line = 0;
  const auto reported = run_case([&] {
    line = __LINE__ + 1;
    CASE_EQ(poll.mode, "wait");
    // The assignment yields true, so this check would pass if it ran and leave no failure behind;
    // the flag is the only trace of it. The inner parentheses mark the assignment as intended.
    CASE_ASSERT((later_check_evaluated = true));
  });
  expect_one_failure(reported, "assertion `left == right` failed\n  left: \"listen\"\n right: \"wait\"", line);
  EXPECT_FALSE(later_check_evaluated);
}

TEST(CaseShape, MatchingRecordPassesEveryStep) {
  const ParseResult parsed = parsed_as(Commands::Live{LiveCommands::Start{"waffle", 600u}});
  bool reached_end = false;
  const auto reported = run_case([&] {
    CASE_BIND(start, expect_live_alternative<LiveCommands::Start>(parsed, "expected Live Start, got "));
    CASE_EQ(start.id, "waffle");
    CASE_EQ(start.period, 600u);
    CASE_ASSERT(start.period.has_value());
    // An empty failure list alone could also come from a step that returned early without a
    // report; this flag rules that out.
    reached_end = true;
  });
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(reached_end);
}

TEST(CaseShape, RejectionFailsOnlyWhenTheParseSucceeds) {
  constexpr std::string_view kMessage = "unknown subcommand 'foobar' should fail to parse";
  // For a rejection the roles are reversed: a successful parse, here a List, is what must be
  // reported, with the given message alone and no record after it.
  const ParseResult accepted = parsed_as(Commands::List{false});
  int line = 0;
  auto reported = run_case([&] {
    line = __LINE__ + 1;
    CASE_CHECK(expect_rejected(accepted, kMessage));
  });
  expect_one_failure(reported, kMessage, line);

  // Any error passes, whatever its kind.
  for (const auto& words : {std::vector<std::string>{"kiv", "foobar"}, std::vector<std::string>{"kiv", "--help"}}) {
    // The second list asks for help, which the parser also returns as an error and not as a
    // record, so it too counts as rejected.
    const ParseResult rejected = cli::parse_args(words);
    reported = run_case([&] { CASE_CHECK(expect_rejected(rejected, kMessage)); });
    EXPECT_TRUE(reported.empty()) << words[1];
  }
}

}  // namespace
