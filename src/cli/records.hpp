// The typed records of a successful parse.
//
// `Cli` holds at most one `Commands` value; `Commands` is one of 28
// alternatives, one per top-level command, and its `Live` alternative holds
// one `LiveCommands` value, one of 15. Both are `std::variant`s (extended only
// by member aliases, so that `Commands::Poll` names the alternative) and work
// with std::visit, std::get, std::get_if and std::holds_alternative.
//
// Alternatives are plain aggregates whose fields follow the declaration order
// of their command's arguments. Each carries:
//  - kName: the alternative's name, as the text form shows it, which is its
//    command's name in capitalised words ("_psyche-wrapper": PsycheWrapper);
//  - kFields: its members, bound in order to its command's arguments; a
//    field's name is its argument's id.
// The variants name their command tables (`kCommands`) and `Cli` the root
// command (`kCommand`): the engine's record binding checks all of this
// against the tables at compile time wherever the records are used (see
// "argwright/records/record_binding.hpp").
// Every record compares equal exactly when all its fields do.
//
// Records own everything they hold and refer to nothing of the parse.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/grammar/root.hpp"
#include "argwright/records/record_binding.hpp"

namespace cli {

using argwright::fields;

namespace live_commands {

// `period` is an optional rather than a number with a default, so a period that was left out (no
// value) stays distinct from a given 0.
struct Start {
  static constexpr std::string_view kName = "Start";
  std::string id;
  std::optional<std::uint64_t> period;

  // The pointers are listed in argument order, and the members stand in that same order, so a
  // positional initialiser such as `Start{"waffle", 600}` also reads like the command line.
  static constexpr auto kFields = fields<&Start::id, &Start::period>;
  friend bool operator==(const Start&, const Start&) = default;
};

// Has the same shape as `commands::Stop`, since both commands take `kStopArgs`, yet it is a
// separate type: a visitor can tell `live stop` from `stop`. The fields do not exclude one
// another, so a record can hold an id together with `all`, or neither.
struct Stop {
  static constexpr std::string_view kName = "Stop";
  std::optional<std::string> id;
  // The braces make a hand-built `Stop{}` hold false, the value of an absent flag, instead of an
  // indeterminate one.
  bool all{};

  static constexpr auto kFields = fields<&Stop::id, &Stop::all>;
  friend bool operator==(const Stop&, const Stop&) = default;
};

// Without arguments there is no `kFields`; the type itself is the whole message, and any two
// values compare equal. The top-level `commands::List` differs in that it has a flag.
struct List {
  static constexpr std::string_view kName = "List";
  friend bool operator==(const List&, const List&) = default;
};

// Bound to `kSelfIdArgs`, which `PsycheDownload`, `ClearPsyche` and `commands::ListWorking` also
// follow; a change to that shared list has to be made in all four records.
struct Commune {
  static constexpr std::string_view kName = "Commune";
  // No value means the word was left out, which is not the same as an empty string.
  std::optional<std::string> self_id;

  static constexpr auto kFields = fields<&Commune::self_id>;
  friend bool operator==(const Commune&, const Commune&) = default;
};

// `seconds` is a plain number, so unlike `Start::period` the record has no way to say that it was
// not given; a hand-built `PulseWait{}` holds 0.
struct PulseWait {
  static constexpr std::string_view kName = "PulseWait";
  std::uint64_t seconds{};

  static constexpr auto kFields = fields<&PulseWait::seconds>;
  friend bool operator==(const PulseWait&, const PulseWait&) = default;
};

struct ListPsyches {
  static constexpr std::string_view kName = "ListPsyches";
  friend bool operator==(const ListPsyches&, const ListPsyches&) = default;
};

// `summary` keeps the words apart: three words give a vector of three strings, and code that wants
// one text has to join them. It stands last because a trailing list takes the words after it.
struct ContextSave {
  static constexpr std::string_view kName = "ContextSave";
  std::string self_id;
  std::vector<std::string> summary;

  static constexpr auto kFields = fields<&ContextSave::self_id, &ContextSave::summary>;
  friend bool operator==(const ContextSave&, const ContextSave&) = default;
};

// Shares its argument list with `Commune` and `ClearPsyche`; only the type tells which of the
// three was asked for.
struct PsycheDownload {
  static constexpr std::string_view kName = "PsycheDownload";
  std::optional<std::string> self_id;

  static constexpr auto kFields = fields<&PsycheDownload::self_id>;
  friend bool operator==(const PsycheDownload&, const PsycheDownload&) = default;
};

struct ClearPsyche {
  static constexpr std::string_view kName = "ClearPsyche";
  std::optional<std::string> self_id;

  static constexpr auto kFields = fields<&ClearPsyche::self_id>;
  friend bool operator==(const ClearPsyche&, const ClearPsyche&) = default;
};

// Has the fields of `Start` in the same order, but the types do not convert into one another, so
// code handling both has to copy the fields or be a template.
struct Revive {
  static constexpr std::string_view kName = "Revive";
  std::string id;
  std::optional<std::uint64_t> period;

  static constexpr auto kFields = fields<&Revive::id, &Revive::period>;
  friend bool operator==(const Revive&, const Revive&) = default;
};

struct BootSpine {
  static constexpr std::string_view kName = "BootSpine";
  std::string id;

  static constexpr auto kFields = fields<&BootSpine::id>;
  friend bool operator==(const BootSpine&, const BootSpine&) = default;
};

// Carries one field more than `commands::Signoff`, namely `message`, so the two are not
// interchangeable.
struct Signoff {
  static constexpr std::string_view kName = "Signoff";
  std::string id;
  // Despite its name this is text and not a flag: `has_value()` tells only that the argument was
  // given, and a given "false" still counts as present.
  std::optional<std::string> has_psyche;
  std::optional<std::string> message;

  static constexpr auto kFields = fields<&Signoff::id, &Signoff::has_psyche, &Signoff::message>;
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

// Here `message` is a list of words, whereas `Signoff::message` is one optional string; an empty
// vector stands for no words at all.
struct AmendSignoff {
  static constexpr std::string_view kName = "AmendSignoff";
  std::string self_id;
  std::vector<std::string> message;

  static constexpr auto kFields = fields<&AmendSignoff::self_id, &AmendSignoff::message>;
  friend bool operator==(const AmendSignoff&, const AmendSignoff&) = default;
};

// `src` and `new_id` are both strings, so swapping them in an initialiser still compiles:
// `Fork{"a", "b", 600}` has source "a", new id "b" and period 600.
struct Fork {
  static constexpr std::string_view kName = "Fork";
  std::string src;
  std::string new_id;
  std::optional<std::uint64_t> period;

  static constexpr auto kFields = fields<&Fork::src, &Fork::new_id, &Fork::period>;
  friend bool operator==(const Fork&, const Fork&) = default;
};

// `resolve` may be absent, so code that reads it has to test it before using the text.
struct PickSpec {
  static constexpr std::string_view kName = "PickSpec";
  std::optional<std::string> resolve;

  static constexpr auto kFields = fields<&PickSpec::resolve>;
  friend bool operator==(const PickSpec&, const PickSpec&) = default;
};

}  // namespace live_commands

// One `live` sub-command; alternatives in declaration order.
struct LiveCommands : std::variant<live_commands::Start, live_commands::Stop, live_commands::List, live_commands::Commune, live_commands::PulseWait, live_commands::ListPsyches, live_commands::ContextSave, live_commands::PsycheDownload, live_commands::ClearPsyche, live_commands::Revive, live_commands::BootSpine, live_commands::Signoff, live_commands::AmendSignoff, live_commands::Fork, live_commands::PickSpec> {
  using variant::variant;
  using Start = live_commands::Start;
  using Stop = live_commands::Stop;
  using List = live_commands::List;
  using Commune = live_commands::Commune;
  using PulseWait = live_commands::PulseWait;
  using ListPsyches = live_commands::ListPsyches;
  using ContextSave = live_commands::ContextSave;
  using PsycheDownload = live_commands::PsycheDownload;
  using ClearPsyche = live_commands::ClearPsyche;
  using Revive = live_commands::Revive;
  using BootSpine = live_commands::BootSpine;
  using Signoff = live_commands::Signoff;
  using AmendSignoff = live_commands::AmendSignoff;
  using Fork = live_commands::Fork;
  using PickSpec = live_commands::PickSpec;

  // The index of an alternative is also the index of its command in this table: 0 is `Start`, 4 is
  // `PulseWait` and 14 is `PickSpec`. An alternative moved on its own would face the wrong
  // command's arguments.
  static constexpr std::span<const argwright::Command> kCommands = grammar::kLiveSubcommands;
  // Compares the variant base, so values of different alternatives are unequal even when their
  // fields match, as with `Start` and `Revive` of the same id and period.
  friend bool operator==(const LiveCommands&, const LiveCommands&) = default;
};

namespace commands {

// `mode` is kept as text, not as an enumeration, so code that branches on it compares strings and
// needs an answer for one it does not know.
struct Setup {
  static constexpr std::string_view kName = "Setup";
  std::string id;
  std::string mode;

  static constexpr auto kFields = fields<&Setup::id, &Setup::mode>;
  friend bool operator==(const Setup&, const Setup&) = default;
};

// The three neighbouring flags `setup`, `live` and `psyche` have one type, so a positional
// initialiser that swaps them still compiles; designated initialisers such as `.live = true` avoid
// that.
struct Poll {
  static constexpr std::string_view kName = "Poll";
  std::string id;
  std::string mode;
  bool setup{};
  bool live{};
  bool psyche{};
  // A plain number, so it has a value in any record, while `pulse_interval` below can be absent
  // and has to be tested first.
  std::uint64_t timeout{};
  std::optional<std::string> session_id;
  std::optional<std::uint64_t> pulse_interval;
  bool once{};

  // A new argument needs a member and an entry here at the same position as in the command's
  // argument list, because the binding goes by order.
  static constexpr auto kFields = fields<&Poll::id, &Poll::mode, &Poll::setup, &Poll::live, &Poll::psyche, &Poll::timeout, &Poll::session_id, &Poll::pulse_interval, &Poll::once>;
  friend bool operator==(const Poll&, const Poll&) = default;
};

// The fields hold the target and the optional sender and reply reference, but no message text, so
// the text cannot be recovered from this record or from its argument list.
struct Send {
  static constexpr std::string_view kName = "Send";
  std::string target;
  std::optional<std::string> from;
  std::optional<std::string> reply_to;
  bool deferred{};

  static constexpr auto kFields = fields<&Send::target, &Send::from, &Send::reply_to, &Send::deferred>;
  friend bool operator==(const Send&, const Send&) = default;
};

// Its two fields match the first two of `Send`; as there, an absent `from` has no value rather
// than an empty text.
struct Ring {
  static constexpr std::string_view kName = "Ring";
  std::string target;
  std::optional<std::string> from;

  static constexpr auto kFields = fields<&Ring::target, &Ring::from>;
  friend bool operator==(const Ring&, const Ring&) = default;
};

// Not to be confused with `live_commands::List`, which has no fields; inside `Commands` the alias
// `List` names this one.
struct List {
  static constexpr std::string_view kName = "List";
  bool online{};

  static constexpr auto kFields = fields<&List::online>;
  friend bool operator==(const List&, const List&) = default;
};

struct Whoami {
  static constexpr std::string_view kName = "Whoami";
  friend bool operator==(const Whoami&, const Whoami&) = default;
};

// Follows `kStopArgs` as `live_commands::Stop` does, so a change to that list must reach both
// records.
struct Stop {
  static constexpr std::string_view kName = "Stop";
  std::optional<std::string> id;
  bool all{};

  static constexpr auto kFields = fields<&Stop::id, &Stop::all>;
  friend bool operator==(const Stop&, const Stop&) = default;
};

// An absent `session_id` is left for the code that runs the command to deal with; the record only
// reports that none was given.
struct CleanupSession {
  static constexpr std::string_view kName = "CleanupSession";
  std::optional<std::string> session_id;

  static constexpr auto kFields = fields<&CleanupSession::session_id>;
  friend bool operator==(const CleanupSession&, const CleanupSession&) = default;
};

struct GsdSetup {
  static constexpr std::string_view kName = "GsdSetup";
  friend bool operator==(const GsdSetup&, const GsdSetup&) = default;
};

// The id is optional here, whereas `Signoff` and `Stash` hold a plain string.
struct Reboot {
  static constexpr std::string_view kName = "Reboot";
  std::optional<std::string> id;

  static constexpr auto kFields = fields<&Reboot::id>;
  friend bool operator==(const Reboot&, const Reboot&) = default;
};

// `has_psyche` is optional text, as in the `live` variant of this command, so test its content and
// not just its presence.
struct Signoff {
  static constexpr std::string_view kName = "Signoff";
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr auto kFields = fields<&Signoff::id, &Signoff::has_psyche>;
  friend bool operator==(const Signoff&, const Signoff&) = default;
};

// Has the same fields as `Signoff`, and only the alternative held by `Commands` separates the two.
struct Stash {
  static constexpr std::string_view kName = "Stash";
  std::string id;
  std::optional<std::string> has_psyche;

  static constexpr auto kFields = fields<&Stash::id, &Stash::has_psyche>;
  friend bool operator==(const Stash&, const Stash&) = default;
};

// `sender` names whom the reply goes to and `my_id` the optional own id. Like `Send`, the record
// holds no message text.
struct Reply {
  static constexpr std::string_view kName = "Reply";
  std::string sender;
  std::optional<std::string> my_id;

  static constexpr auto kFields = fields<&Reply::sender, &Reply::my_id>;
  friend bool operator==(const Reply&, const Reply&) = default;
};

struct SessionResume {
  static constexpr std::string_view kName = "SessionResume";
  friend bool operator==(const SessionResume&, const SessionResume&) = default;
};

struct PluginSessionStart {
  static constexpr std::string_view kName = "PluginSessionStart";
  friend bool operator==(const PluginSessionStart&, const PluginSessionStart&) = default;
};

// Nests the second variant, so dispatch takes two visits: one on `Commands` to reach `Live`, then
// one on `command` to reach the sub-command.
struct Live {
  static constexpr std::string_view kName = "Live";
  // This is not an optional: a default-made `Live` already holds the first alternative, a `Start`
  // with an empty id, so it cannot stand for a missing sub-command.
  LiveCommands command;

  static constexpr auto kFields = fields<&Live::command>;
  friend bool operator==(const Live&, const Live&) = default;
};

// `time_spec` stays the text that was typed, so reading it as a time is left to the code that uses
// the record. `message_file` and `message` do not exclude one another here; a record can hold both
// or neither.
struct NewAlarm {
  static constexpr std::string_view kName = "NewAlarm";
  std::string self_id;
  std::string time_spec;
  // Leave this without a value when there is no file: an empty path is a value, and `to_args`
  // rejects it.
  std::optional<std::filesystem::path> message_file;
  std::vector<std::string> message;

  static constexpr auto kFields = fields<&NewAlarm::self_id, &NewAlarm::time_spec, &NewAlarm::message_file, &NewAlarm::message>;
  friend bool operator==(const NewAlarm&, const NewAlarm&) = default;
};

// Holds no data, like `HookSubagentStop` below, so a visitor that treats the two alike loses the
// only difference between them.
struct HookSubagentStart {
  static constexpr std::string_view kName = "HookSubagentStart";
  friend bool operator==(const HookSubagentStart&, const HookSubagentStart&) = default;
};

struct HookSubagentStop {
  static constexpr std::string_view kName = "HookSubagentStop";
  friend bool operator==(const HookSubagentStop&, const HookSubagentStop&) = default;
};

// Takes `kSelfIdArgs`, the same list as three of the `live` commands, so its one field has to keep
// the name `self_id`.
struct ListWorking {
  static constexpr std::string_view kName = "ListWorking";
  std::optional<std::string> self_id;

  static constexpr auto kFields = fields<&ListWorking::self_id>;
  friend bool operator==(const ListWorking&, const ListWorking&) = default;
};

// The tool builds this record itself to start the wrapper, so the fields have to survive the way
// through `to_args` and back through the parser.
struct PsycheWrapper {
  static constexpr std::string_view kName = "PsycheWrapper";
  std::string self_id;
  std::uint64_t period{};
  // Narrower than `period`: the largest value is 4294967295, and a brace initialiser refuses a
  // 64-bit variable here because that would narrow.
  std::uint32_t gen{};
  std::string session_name;

  static constexpr auto kFields = fields<&PsycheWrapper::self_id, &PsycheWrapper::period, &PsycheWrapper::gen, &PsycheWrapper::session_name>;
  friend bool operator==(const PsycheWrapper&, const PsycheWrapper&) = default;
};

// Both ids are strings and come in the order spine, touch; swapping them compiles and names the
// wrong pair.
struct SpineWrapper {
  static constexpr std::string_view kName = "SpineWrapper";
  std::string spine_id;
  std::string touch_id;

  static constexpr auto kFields = fields<&SpineWrapper::spine_id, &SpineWrapper::touch_id>;
  friend bool operator==(const SpineWrapper&, const SpineWrapper&) = default;
};

// Repeats the fields of `SpineWrapper` under another type, so passing the wrong one starts the
// other command with arguments that still fit.
struct TouchWrapper {
  static constexpr std::string_view kName = "TouchWrapper";
  std::string spine_id;
  std::string touch_id;

  static constexpr auto kFields = fields<&TouchWrapper::spine_id, &TouchWrapper::touch_id>;
  friend bool operator==(const TouchWrapper&, const TouchWrapper&) = default;
};

struct HookCheck {
  static constexpr std::string_view kName = "HookCheck";
  friend bool operator==(const HookCheck&, const HookCheck&) = default;
};

struct HookIdle {
  static constexpr std::string_view kName = "HookIdle";
  friend bool operator==(const HookIdle&, const HookIdle&) = default;
};

struct HookPrompt {
  static constexpr std::string_view kName = "HookPrompt";
  friend bool operator==(const HookPrompt&, const HookPrompt&) = default;
};

struct Doctor {
  static constexpr std::string_view kName = "Doctor";
  bool fix{};

  static constexpr auto kFields = fields<&Doctor::fix>;
  friend bool operator==(const Doctor&, const Doctor&) = default;
};

// The two flags come first and the three ids after them share one type, so the order matters in an
// initialiser: `EchoCommune{false, true, u, s, p}` sets `forward_to_self`, then session, self and
// psyche id.
struct EchoCommune {
  static constexpr std::string_view kName = "EchoCommune";
  bool force{};
  bool forward_to_self{};
  std::string session_uuid;
  std::string self_id;
  std::string psyche_id;

  static constexpr auto kFields = fields<&EchoCommune::force, &EchoCommune::forward_to_self, &EchoCommune::session_uuid, &EchoCommune::self_id, &EchoCommune::psyche_id>;
  friend bool operator==(const EchoCommune&, const EchoCommune&) = default;
};

}  // namespace commands

// One top-level command; alternatives in declaration order.
struct Commands : std::variant<commands::Setup, commands::Poll, commands::Send, commands::Ring, commands::List, commands::Whoami, commands::Stop, commands::CleanupSession, commands::GsdSetup, commands::Reboot, commands::Signoff, commands::Stash, commands::Reply, commands::SessionResume, commands::PluginSessionStart, commands::Live, commands::NewAlarm, commands::HookSubagentStart, commands::HookSubagentStop, commands::ListWorking, commands::PsycheWrapper, commands::SpineWrapper, commands::TouchWrapper, commands::HookCheck, commands::HookIdle, commands::HookPrompt, commands::Doctor, commands::EchoCommune> {
  using variant::variant;
  using Setup = commands::Setup;
  using Poll = commands::Poll;
  using Send = commands::Send;
  using Ring = commands::Ring;
  using List = commands::List;
  using Whoami = commands::Whoami;
  using Stop = commands::Stop;
  using CleanupSession = commands::CleanupSession;
  using GsdSetup = commands::GsdSetup;
  using Reboot = commands::Reboot;
  using Signoff = commands::Signoff;
  using Stash = commands::Stash;
  using Reply = commands::Reply;
  using SessionResume = commands::SessionResume;
  using PluginSessionStart = commands::PluginSessionStart;
  using Live = commands::Live;
  using NewAlarm = commands::NewAlarm;
  using HookSubagentStart = commands::HookSubagentStart;
  using HookSubagentStop = commands::HookSubagentStop;
  using ListWorking = commands::ListWorking;
  using PsycheWrapper = commands::PsycheWrapper;
  using SpineWrapper = commands::SpineWrapper;
  using TouchWrapper = commands::TouchWrapper;
  using HookCheck = commands::HookCheck;
  using HookIdle = commands::HookIdle;
  using HookPrompt = commands::HookPrompt;
  using Doctor = commands::Doctor;
  using EchoCommune = commands::EchoCommune;

  // As in `LiveCommands`, positions have to agree: `Setup` is 0, `Live` 15 and `EchoCommune` 27 in
  // both the variant and the table.
  static constexpr std::span<const argwright::Command> kCommands = grammar::kTopLevelCommands;
  friend bool operator==(const Commands&, const Commands&) = default;
};

// The root record. Through `parse_args` every successful parse has a command.
struct Cli {
  // A default-made `Commands` would already hold a `Setup` with empty texts, so the optional is
  // what lets a `Cli` hold no command.
  std::optional<Commands> command;

  // A reference, so the binding looks at the one `kRoot` that the grammar's assertions have
  // checked and not at a copy.
  static constexpr const argwright::Command& kCommand = grammar::kRoot;
  static constexpr auto kFields = fields<&Cli::command>;

  friend bool operator==(const Cli&, const Cli&) = default;
};

}  // namespace cli
