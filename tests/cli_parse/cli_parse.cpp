// The cli_parse cases: one function per case, run by GoogleTest in the order
// of the registry at the bottom of this file.
//
// Every case parses one argument list and checks the record it gives, field
// by field; see case_shape.hpp for the steps and the failure messages.

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "case_shape.hpp"
#include "cli/cli.hpp"

namespace {

using cli::Commands;
using cli::LiveCommands;
using cli_parse::expect_alternative;
using cli_parse::expect_command;
using cli_parse::expect_live_alternative;
using cli_parse::expect_rejected;

// Parses fixed argument lists and checks the records they give, with the cases registered in
// GoogleTest by hand instead of through TEST. Each case function passes its words to
// cli::parse_args, unwraps the result to the expected record and checks the fields that matter;
// CLI_PARSE_CASE pairs the function with a CaseEntry holding its name and source position. kCases
// collects those entries, a static_assert checks their order at compile time, and main registers
// each with a CaseTest that calls the stored function. A new case needs both the function and a
// line in kCases, since main registers nothing else. The cases share no mutable state.
struct CaseEntry {
  const char* name;
  const char* file;
  // Taken from __LINE__ inside the macro, which expands to the line where CLI_PARSE_CASE is used,
  // not the line of its definition.
  int line;
  void (*run)();
};

// Defines a case together with its registry entry, so that the name matches
// the function and the listing points at the case's own source line.
#define CLI_PARSE_CASE(case_name)                                                \
  void case_name();                                                              \
  constexpr CaseEntry case_name##_entry{#case_name, __FILE__, __LINE__, &case_name}; \
  void case_name()

// Messaging.

CLI_PARSE_CASE(parse_setup) {
  // The list starts with the program name, as argv does, so the sub-command is the second word. No
  // mode follows the id here, and the record must still hold "listen".
  const auto parsed = cli::parse_args({"kiv", "setup", "testid"});
  CASE_BIND(setup, expect_alternative<Commands::Setup>(parsed, "expected Setup, got "));
  CASE_EQ(setup.id, "testid");
  CASE_EQ(setup.mode, "listen");
}

CLI_PARSE_CASE(parse_setup_with_mode) {
  // A second word after the id replaces the default mode: "wait" must arrive where parse_setup
  // finds "listen".
  const auto parsed = cli::parse_args({"kiv", "setup", "testid", "wait"});
  CASE_BIND(setup, expect_alternative<Commands::Setup>(parsed, "expected Setup, got "));
  CASE_EQ(setup.id, "testid");
  CASE_EQ(setup.mode, "wait");
}

CLI_PARSE_CASE(parse_poll_minimal) {
  // Only the id is given, so everything checked after it is a default: mode "listen", three flags
  // off and a timeout of 500.
  const auto parsed = cli::parse_args({"kiv", "poll", "myid"});
  CASE_BIND(poll, expect_alternative<Commands::Poll>(parsed, "expected Poll, got "));
  CASE_EQ(poll.id, "myid");
  CASE_EQ(poll.mode, "listen");
  CASE_ASSERT(!poll.setup);
  CASE_ASSERT(!poll.live);
  CASE_ASSERT(!poll.psyche);
  CASE_EQ(poll.timeout, 500);
}

CLI_PARSE_CASE(parse_poll_all_flags) {
  // The mode is spelled out but equals the default, so what this case adds to parse_poll_minimal
  // is the three flags. They must leave the timeout at 500.
  const auto parsed = cli::parse_args({"kiv", "poll", "myid", "listen", "--setup", "--live", "--psyche"});
  CASE_BIND(poll, expect_alternative<Commands::Poll>(parsed, "expected Poll, got "));
  CASE_EQ(poll.id, "myid");
  CASE_EQ(poll.mode, "listen");
  CASE_ASSERT(poll.setup);
  CASE_ASSERT(poll.live);
  CASE_ASSERT(poll.psyche);
  CASE_EQ(poll.timeout, 500);
}

CLI_PARSE_CASE(parse_poll_session_id) {
  // The word after --session-id is the option's value and must not be taken as the mode, which is
  // also an optional word after the id.
  const auto parsed = cli::parse_args({"kiv", "poll", "myid", "--session-id", "abc-123-uuid"});
  CASE_BIND(poll, expect_alternative<Commands::Poll>(parsed, "expected Poll, got "));
  CASE_EQ(poll.id, "myid");
  CASE_EQ(poll.session_id, "abc-123-uuid");
}

CLI_PARSE_CASE(parse_send) {
  // Two bare words fill target and then from, in that order. The literals equal the field names,
  // so a swap shows up at once in the failure message.
  const auto parsed = cli::parse_args({"kiv", "send", "target", "from"});
  CASE_BIND(send, expect_alternative<Commands::Send>(parsed, "expected Send, got "));
  CASE_EQ(send.target, "target");
  CASE_EQ(send.from, "from");
  CASE_EQ(send.reply_to, std::nullopt);
  CASE_ASSERT(!send.deferred);
}

CLI_PARSE_CASE(parse_send_without_from) {
  // The sender is optional: leaving it out is no parse error but gives an empty optional, which is
  // distinct from an empty string.
  const auto parsed = cli::parse_args({"kiv", "send", "target"});
  CASE_BIND(send, expect_alternative<Commands::Send>(parsed, "expected Send, got "));
  CASE_EQ(send.target, "target");
  CASE_EQ(send.from, std::nullopt);
  CASE_EQ(send.reply_to, std::nullopt);
  CASE_ASSERT(!send.deferred);
}

CLI_PARSE_CASE(parse_send_with_reply_to) {
  // "myid" belongs to --reply-to. The check that from stays empty proves that the option's value
  // does not also land in the next free positional.
  const auto parsed = cli::parse_args({"kiv", "send", "target", "--reply-to", "myid"});
  CASE_BIND(send, expect_alternative<Commands::Send>(parsed, "expected Send with --reply-to, got "));
  CASE_EQ(send.target, "target");
  CASE_EQ(send.from, std::nullopt);
  CASE_EQ(send.reply_to, "myid");
  CASE_ASSERT(!send.deferred);
}

CLI_PARSE_CASE(parse_send_deferred) {
  // The flag comes after both positionals and must be read as a flag without disturbing target or
  // from.
  const auto parsed = cli::parse_args({"kiv", "send", "target", "from", "--deferred"});
  CASE_BIND(send, expect_alternative<Commands::Send>(parsed, "expected Send with --deferred, got "));
  CASE_EQ(send.target, "target");
  CASE_EQ(send.from, "from");
  CASE_EQ(send.reply_to, std::nullopt);
  CASE_ASSERT(send.deferred);
}

CLI_PARSE_CASE(parse_deliver_alias) {
  // deliver is a second name for send: the same words must give the same Send record as in
  // parse_send, so code that handles Send needs no branch for the alias.
  const auto parsed = cli::parse_args({"kiv", "deliver", "target", "from"});
  CASE_BIND(send, expect_alternative<Commands::Send>(parsed, "expected Send (via deliver alias), got "));
  CASE_EQ(send.target, "target");
  CASE_EQ(send.from, "from");
  CASE_EQ(send.reply_to, std::nullopt);
  CASE_ASSERT(!send.deferred);
}

CLI_PARSE_CASE(parse_ring) {
  const auto parsed = cli::parse_args({"kiv", "ring", "target", "from"});
  CASE_BIND(ring, expect_alternative<Commands::Ring>(parsed, "expected Ring, got "));
  CASE_EQ(ring.target, "target");
  CASE_EQ(ring.from, "from");
}

CLI_PARSE_CASE(parse_ring_without_from) {
  // As with send, a missing second word leaves from empty and the parse still succeeds.
  const auto parsed = cli::parse_args({"kiv", "ring", "target"});
  CASE_BIND(ring, expect_alternative<Commands::Ring>(parsed, "expected Ring, got "));
  CASE_EQ(ring.target, "target");
  CASE_EQ(ring.from, std::nullopt);
}

CLI_PARSE_CASE(parse_ask_alias) {
  // ask must give a Ring, not a type of its own, with the fields filled as in parse_ring.
  const auto parsed = cli::parse_args({"kiv", "ask", "target", "from"});
  CASE_BIND(ring, expect_alternative<Commands::Ring>(parsed, "expected Ring (via ask alias), got "));
  CASE_EQ(ring.target, "target");
  CASE_EQ(ring.from, "from");
}

CLI_PARSE_CASE(parse_reply_deprecated) {
  // The order differs in meaning from send: the first word is the other party, stored in sender,
  // and the second is the caller's own id.
  const auto parsed = cli::parse_args({"kiv", "reply", "sender", "myid"});
  CASE_BIND(reply, expect_alternative<Commands::Reply>(parsed, "expected Reply (deprecated), got "));
  CASE_EQ(reply.sender, "sender");
  CASE_EQ(reply.my_id, "myid");
}

CLI_PARSE_CASE(parse_list) {
  const auto parsed = cli::parse_args({"kiv", "list"});
  // expect_command stops at the variant that holds the command, without choosing an alternative,
  // so the next line has to test the type itself.
  CASE_BIND(command, expect_command(parsed));
  // The type test must come first: && skips std::get when the command is not a List, where
  // std::get would throw std::bad_variant_access instead of reporting a failed assertion.
  CASE_ASSERT(std::holds_alternative<Commands::List>(command) && !std::get<Commands::List>(command).online);
}

// Perch and session management.

CLI_PARSE_CASE(parse_doctor) {
  const auto parsed = cli::parse_args({"kiv", "doctor"});
  CASE_BIND(doctor, expect_alternative<Commands::Doctor>(parsed, "expected Doctor, got "));
  CASE_ASSERT(!doctor.fix);
}

CLI_PARSE_CASE(parse_doctor_fix) {
  const auto parsed = cli::parse_args({"kiv", "doctor", "--fix"});
  CASE_BIND(doctor, expect_alternative<Commands::Doctor>(parsed, "expected Doctor, got "));
  CASE_ASSERT(doctor.fix);
}

CLI_PARSE_CASE(parse_stop_id) {
  // The id and --all are two ways to say what to stop. This case and parse_stop_all check both
  // fields each time, so that one form cannot leak into the other.
  const auto parsed = cli::parse_args({"kiv", "stop", "myid"});
  CASE_BIND(stop, expect_alternative<Commands::Stop>(parsed, "expected Stop, got "));
  CASE_EQ(stop.id, "myid");
  CASE_ASSERT(!stop.all);
}

CLI_PARSE_CASE(parse_stop_all) {
  // With --all the id may be missing, and it must then be empty, not hold the text "--all".
  const auto parsed = cli::parse_args({"kiv", "stop", "--all"});
  CASE_BIND(stop, expect_alternative<Commands::Stop>(parsed, "expected Stop, got "));
  CASE_EQ(stop.id, std::nullopt);
  CASE_ASSERT(stop.all);
}

CLI_PARSE_CASE(parse_cleanup_session) {
  // The session id is optional on the command line. Its absence has to stay visible as an empty
  // optional, so the code that runs the command can tell it from a given id.
  const auto parsed = cli::parse_args({"kiv", "cleanup-session"});
  CASE_BIND(cleanup, expect_alternative<Commands::CleanupSession>(parsed, "expected CleanupSession, got "));
  CASE_EQ(cleanup.session_id, std::nullopt);
}

CLI_PARSE_CASE(parse_cleanup_session_with_id) {
  const auto parsed = cli::parse_args({"kiv", "cleanup-session", "sess123"});
  CASE_BIND(cleanup, expect_alternative<Commands::CleanupSession>(parsed, "expected CleanupSession, got "));
  CASE_EQ(cleanup.session_id, "sess123");
}

CLI_PARSE_CASE(parse_gsd_setup) {
  const auto parsed = cli::parse_args({"kiv", "gsd-setup"});
  CASE_BIND(command, expect_command(parsed));
  // Only the type is checked; no field of the record is looked at, so there is nothing to bind.
  CASE_ASSERT(std::holds_alternative<Commands::GsdSetup>(command));
}

CLI_PARSE_CASE(parse_reboot) {
  const auto parsed = cli::parse_args({"kiv", "reboot", "myid"});
  CASE_BIND(reboot, expect_alternative<Commands::Reboot>(parsed, "expected Reboot, got "));
  CASE_EQ(reboot.id, "myid");
}

CLI_PARSE_CASE(parse_reboot_without_id) {
  // A bare reboot is accepted. The missing id is passed on as empty and not refused by the parser.
  const auto parsed = cli::parse_args({"kiv", "reboot"});
  CASE_BIND(reboot, expect_alternative<Commands::Reboot>(parsed, "expected Reboot, got "));
  CASE_EQ(reboot.id, std::nullopt);
}

CLI_PARSE_CASE(parse_stash) {
  const auto parsed = cli::parse_args({"kiv", "stash", "myid"});
  CASE_BIND(stash, expect_alternative<Commands::Stash>(parsed, "expected Stash, got "));
  CASE_EQ(stash.id, "myid");
  CASE_EQ(stash.has_psyche, std::nullopt);
}

CLI_PARSE_CASE(parse_stash_with_psyche) {
  // has_psyche is a second positional that keeps its word as text, not a boolean flag like
  // --psyche of poll. It is therefore compared with a string, and with std::nullopt when left out.
  const auto parsed = cli::parse_args({"kiv", "stash", "myid", "has_psyche"});
  CASE_BIND(stash, expect_alternative<Commands::Stash>(parsed, "expected Stash, got "));
  CASE_EQ(stash.id, "myid");
  CASE_EQ(stash.has_psyche, "has_psyche");
}

CLI_PARSE_CASE(parse_session_resume) {
  const auto parsed = cli::parse_args({"kiv", "session-resume"});
  CASE_BIND(command, expect_command(parsed));
  CASE_ASSERT(std::holds_alternative<Commands::SessionResume>(command));
}

// `live` sub-commands.

CLI_PARSE_CASE(parse_live_start) {
  // live has sub-commands of its own, so the record is nested: a Live command that holds a Start.
  // expect_live_alternative goes through both levels and fails if either is of another type.
  const auto parsed = cli::parse_args({"kiv", "live", "start", "waffle"});
  CASE_BIND(start, expect_live_alternative<LiveCommands::Start>(parsed, "expected Live Start, got "));
  CASE_EQ(start.id, "waffle");
  CASE_EQ(start.period, std::nullopt);
}

CLI_PARSE_CASE(parse_live_start_period) {
  // The word "600" must arrive as a number, so it is compared with 600u and not with text. Without
  // the option the period is empty, as parse_live_start checks, and not some default number.
  const auto parsed = cli::parse_args({"kiv", "live", "start", "waffle", "--period", "600"});
  CASE_BIND(start, expect_live_alternative<LiveCommands::Start>(parsed, "expected Live Start, got "));
  CASE_EQ(start.id, "waffle");
  CASE_EQ(start.period, 600u);
}

CLI_PARSE_CASE(parse_live_stop) {
  // The top-level stop has a record with the same two fields, so the fields alone could not tell
  // the two apart. The live form of the helper is what ties this case to the nested command.
  const auto parsed = cli::parse_args({"kiv", "live", "stop", "myid"});
  CASE_BIND(stop, expect_live_alternative<LiveCommands::Stop>(parsed, "expected Live Stop, got "));
  CASE_EQ(stop.id, "myid");
  CASE_ASSERT(!stop.all);
}

CLI_PARSE_CASE(parse_live_stop_all) {
  const auto parsed = cli::parse_args({"kiv", "live", "stop", "--all"});
  CASE_BIND(stop, expect_live_alternative<LiveCommands::Stop>(parsed, "expected Live Stop, got "));
  CASE_EQ(stop.id, std::nullopt);
  CASE_ASSERT(stop.all);
}

CLI_PARSE_CASE(parse_live_list) {
  const auto parsed = cli::parse_args({"kiv", "live", "list"});
  // CASE_REQUIRE unwraps without giving the record a name, which suits a case where reaching the
  // right type is the whole check.
  CASE_REQUIRE(expect_live_alternative<LiveCommands::List>(parsed, "expected Live List, got "));
}

CLI_PARSE_CASE(parse_live_commune) {
  const auto parsed = cli::parse_args({"kiv", "live", "commune", "selfid"});
  CASE_BIND(commune, expect_live_alternative<LiveCommands::Commune>(parsed, "expected Live Commune, got "));
  CASE_EQ(commune.self_id, "selfid");
}

CLI_PARSE_CASE(parse_live_commune_no_id) {
  // The id of commune may be left out, and the optional is then empty.
  const auto parsed = cli::parse_args({"kiv", "live", "commune"});
  CASE_BIND(commune, expect_live_alternative<LiveCommands::Commune>(parsed, "expected Live Commune, got "));
  CASE_EQ(commune.self_id, std::nullopt);
}

CLI_PARSE_CASE(parse_live_amend_signoff) {
  // The first word after the sub-command is the id and the rest form the message. They must stay
  // three separate elements in their order, not be joined into one string.
  const auto parsed = cli::parse_args({"kiv", "live", "amend-signoff", "quill", "extra", "work", "done"});
  CASE_BIND(amend, expect_live_alternative<LiveCommands::AmendSignoff>(parsed, "expected Live AmendSignoff, got "));
  CASE_EQ(amend.self_id, "quill");
  // Braces do not shield commas from the preprocessor, so this list reaches CASE_EQ as several
  // macro arguments and the macro has to put them together again.
  CASE_EQ(amend.message, {"extra", "work", "done"});
}

CLI_PARSE_CASE(parse_live_pulse_wait) {
  // A bare positional is converted to a number here, where start and revive take theirs through
  // --period.
  const auto parsed = cli::parse_args({"kiv", "live", "pulse-wait", "120"});
  CASE_BIND(pulse_wait, expect_live_alternative<LiveCommands::PulseWait>(parsed, "expected Live PulseWait, got "));
  CASE_EQ(pulse_wait.seconds, 120);
}

CLI_PARSE_CASE(parse_live_list_psyches) {
  const auto parsed = cli::parse_args({"kiv", "live", "list-psyches"});
  CASE_REQUIRE(expect_live_alternative<LiveCommands::ListPsyches>(parsed, "expected Live ListPsyches, got "));
}

CLI_PARSE_CASE(parse_live_context_save) {
  // The same split as in amend-signoff: the id takes one word, and "summary" and "text" become two
  // list elements.
  const auto parsed = cli::parse_args({"kiv", "live", "context-save", "selfid", "summary", "text"});
  CASE_BIND(save, expect_live_alternative<LiveCommands::ContextSave>(parsed, "expected Live ContextSave, got "));
  CASE_EQ(save.self_id, "selfid");
  CASE_EQ(save.summary, {"summary", "text"});
}

CLI_PARSE_CASE(parse_live_psyche_download) {
  const auto parsed = cli::parse_args({"kiv", "live", "psyche-download", "selfid"});
  CASE_BIND(download,
            expect_live_alternative<LiveCommands::PsycheDownload>(parsed, "expected Live PsycheDownload, got "));
  CASE_EQ(download.self_id, "selfid");
}

CLI_PARSE_CASE(parse_live_clear_psyche) {
  const auto parsed = cli::parse_args({"kiv", "live", "clear-psyche", "selfid"});
  CASE_BIND(clear, expect_live_alternative<LiveCommands::ClearPsyche>(parsed, "expected Live ClearPsyche, got "));
  CASE_EQ(clear.self_id, "selfid");
}

CLI_PARSE_CASE(parse_live_revive) {
  // revive takes the same id and optional --period as live start but must give its own record
  // type.
  const auto parsed = cli::parse_args({"kiv", "live", "revive", "myid"});
  CASE_BIND(revive, expect_live_alternative<LiveCommands::Revive>(parsed, "expected Live Revive, got "));
  CASE_EQ(revive.id, "myid");
  CASE_EQ(revive.period, std::nullopt);
}

CLI_PARSE_CASE(parse_live_revive_period) {
  const auto parsed = cli::parse_args({"kiv", "live", "revive", "myid", "--period", "300"});
  CASE_BIND(revive, expect_live_alternative<LiveCommands::Revive>(parsed, "expected Live Revive, got "));
  CASE_EQ(revive.id, "myid");
  CASE_EQ(revive.period, 300u);
}

// Rejection.

CLI_PARSE_CASE(reject_unknown_subcommand) {
  // No sub-command or alias is called foobar, so the parse must end in an error. The case passes
  // on any error and does not look at its kind.
  const auto parsed = cli::parse_args({"kiv", "foobar"});
  CASE_CHECK(expect_rejected(parsed, "unknown subcommand 'foobar' should fail to parse"));
}

#undef CLI_PARSE_CASE

// The run order, which is also the listing order: by name, byte by byte.
constexpr CaseEntry kCases[] = {
    parse_ask_alias_entry,
    parse_cleanup_session_entry,
    parse_cleanup_session_with_id_entry,
    parse_deliver_alias_entry,
    parse_doctor_entry,
    parse_doctor_fix_entry,
    parse_gsd_setup_entry,
    parse_list_entry,
    parse_live_amend_signoff_entry,
    parse_live_clear_psyche_entry,
    parse_live_commune_entry,
    parse_live_commune_no_id_entry,
    parse_live_context_save_entry,
    parse_live_list_entry,
    parse_live_list_psyches_entry,
    parse_live_psyche_download_entry,
    parse_live_pulse_wait_entry,
    parse_live_revive_entry,
    parse_live_revive_period_entry,
    parse_live_start_entry,
    parse_live_start_period_entry,
    parse_live_stop_entry,
    parse_live_stop_all_entry,
    parse_poll_all_flags_entry,
    parse_poll_minimal_entry,
    parse_poll_session_id_entry,
    parse_reboot_entry,
    parse_reboot_without_id_entry,
    parse_reply_deprecated_entry,
    parse_ring_entry,
    parse_ring_without_from_entry,
    parse_send_entry,
    parse_send_deferred_entry,
    parse_send_with_reply_to_entry,
    parse_send_without_from_entry,
    parse_session_resume_entry,
    parse_setup_entry,
    parse_setup_with_mode_entry,
    parse_stash_entry,
    parse_stash_with_psyche_entry,
    parse_stop_all_entry,
    parse_stop_id_entry,
    reject_unknown_subcommand_entry,
};

// Strictly ascending also rules out a case listed twice.
constexpr bool strictly_ascending(std::span<const CaseEntry> cases) {
  // Starts at 1 so that i - 1 is a valid index. A table with no entry or one entry never enters
  // the loop and counts as sorted.
  for (std::size_t i = 1; i < cases.size(); ++i)
    if (!(std::string_view(cases[i - 1].name) < std::string_view(cases[i].name))) return false;
  return true;
}
// An entry in the wrong place stops the build. Where one name is the start of another, the shorter
// comes first, and '_' sorts before the lowercase letters, so parse_send_with_reply_to stands
// before parse_send_without_from.
static_assert(strictly_ascending(kCases), "the registry must stay sorted by name, byte by byte");

// Adapts a plain function to the class GoogleTest expects, so one fixture type serves all entries.
// GoogleTest requires the tests of one suite to share a fixture class, which this also satisfies.
class CaseTest : public ::testing::Test {
 public:
  explicit CaseTest(void (*run)()) : run_(run) {}
  // A step that fails returns from the case function, and control then comes back here with
  // nothing left to do.
  void TestBody() override { run_(); }

 private:
  void (*run_)();
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Registration has to come before RUN_ALL_TESTS. The two null arguments say that the tests have
  // no type or value parameter. The lambda copies the function pointer, and its declared return
  // type tells GoogleTest the fixture class; GoogleTest deletes the object it returns after the
  // test.
  for (const CaseEntry& entry : kCases) {
    ::testing::RegisterTest("cli_parse", entry.name, nullptr, nullptr, entry.file, entry.line,
                            [run = entry.run]() -> CaseTest* { return new CaseTest(run); });
  }
  // Gives a non-zero exit status when a test fails, so the result reaches whatever started the
  // program.
  return RUN_ALL_TESTS();
}
