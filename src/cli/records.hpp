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
//  - kName: the alternative's name, as the text form shows it;
//  - kCommand: the command word that selects it;
//  - fields(self, visit): calls visit(name, field) for every field in order
//    while visit returns true; the conversion and the text form are written
//    once over it, and a field name is always its argument's id.
//
// Records own everything they hold and refer to nothing of the parse.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cli {

namespace live_commands {

struct Start {
  static constexpr std::string_view kName = "Start";
  static constexpr std::string_view kCommand = "start";
  std::string id;
  std::optional<std::uint64_t> period;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("period", self.period);
  }
};

struct Stop {
  static constexpr std::string_view kName = "Stop";
  static constexpr std::string_view kCommand = "stop";
  std::optional<std::string> id;
  bool all{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("all", self.all);
  }
};

struct List {
  static constexpr std::string_view kName = "List";
  static constexpr std::string_view kCommand = "list";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct Commune {
  static constexpr std::string_view kName = "Commune";
  static constexpr std::string_view kCommand = "commune";
  std::optional<std::string> self_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id);
  }
};

struct PulseWait {
  static constexpr std::string_view kName = "PulseWait";
  static constexpr std::string_view kCommand = "pulse-wait";
  std::uint64_t seconds{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("seconds", self.seconds);
  }
};

struct ListPsyches {
  static constexpr std::string_view kName = "ListPsyches";
  static constexpr std::string_view kCommand = "list-psyches";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct ContextSave {
  static constexpr std::string_view kName = "ContextSave";
  static constexpr std::string_view kCommand = "context-save";
  std::string self_id;
  std::vector<std::string> summary;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id) &&
           visit("summary", self.summary);
  }
};

struct PsycheDownload {
  static constexpr std::string_view kName = "PsycheDownload";
  static constexpr std::string_view kCommand = "psyche-download";
  std::optional<std::string> self_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id);
  }
};

struct ClearPsyche {
  static constexpr std::string_view kName = "ClearPsyche";
  static constexpr std::string_view kCommand = "clear-psyche";
  std::optional<std::string> self_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id);
  }
};

struct Revive {
  static constexpr std::string_view kName = "Revive";
  static constexpr std::string_view kCommand = "revive";
  std::string id;
  std::optional<std::uint64_t> period;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("period", self.period);
  }
};

struct BootSpine {
  static constexpr std::string_view kName = "BootSpine";
  static constexpr std::string_view kCommand = "boot-spine";
  std::string id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id);
  }
};

struct Signoff {
  static constexpr std::string_view kName = "Signoff";
  static constexpr std::string_view kCommand = "signoff";
  std::string id;
  std::optional<std::string> has_psyche;
  std::optional<std::string> message;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("has_psyche", self.has_psyche) &&
           visit("message", self.message);
  }
};

struct AmendSignoff {
  static constexpr std::string_view kName = "AmendSignoff";
  static constexpr std::string_view kCommand = "amend-signoff";
  std::string self_id;
  std::vector<std::string> message;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id) &&
           visit("message", self.message);
  }
};

struct Fork {
  static constexpr std::string_view kName = "Fork";
  static constexpr std::string_view kCommand = "fork";
  std::string src;
  std::string new_id;
  std::optional<std::uint64_t> period;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("src", self.src) &&
           visit("new_id", self.new_id) &&
           visit("period", self.period);
  }
};

struct PickSpec {
  static constexpr std::string_view kName = "PickSpec";
  static constexpr std::string_view kCommand = "pick-spec";
  std::optional<std::string> resolve;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("resolve", self.resolve);
  }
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
};

namespace commands {

struct Setup {
  static constexpr std::string_view kName = "Setup";
  static constexpr std::string_view kCommand = "setup";
  std::string id;
  std::string mode;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("mode", self.mode);
  }
};

struct Poll {
  static constexpr std::string_view kName = "Poll";
  static constexpr std::string_view kCommand = "poll";
  std::string id;
  std::string mode;
  bool setup{};
  bool live{};
  bool psyche{};
  std::uint64_t timeout{};
  std::optional<std::string> session_id;
  std::optional<std::uint64_t> pulse_interval;
  bool once{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("mode", self.mode) &&
           visit("setup", self.setup) &&
           visit("live", self.live) &&
           visit("psyche", self.psyche) &&
           visit("timeout", self.timeout) &&
           visit("session_id", self.session_id) &&
           visit("pulse_interval", self.pulse_interval) &&
           visit("once", self.once);
  }
};

struct Send {
  static constexpr std::string_view kName = "Send";
  static constexpr std::string_view kCommand = "send";
  std::string target;
  std::optional<std::string> from;
  std::optional<std::string> reply_to;
  bool deferred{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("target", self.target) &&
           visit("from", self.from) &&
           visit("reply_to", self.reply_to) &&
           visit("deferred", self.deferred);
  }
};

struct Ring {
  static constexpr std::string_view kName = "Ring";
  static constexpr std::string_view kCommand = "ring";
  std::string target;
  std::optional<std::string> from;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("target", self.target) &&
           visit("from", self.from);
  }
};

struct List {
  static constexpr std::string_view kName = "List";
  static constexpr std::string_view kCommand = "list";
  bool online{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("online", self.online);
  }
};

struct Whoami {
  static constexpr std::string_view kName = "Whoami";
  static constexpr std::string_view kCommand = "whoami";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct Stop {
  static constexpr std::string_view kName = "Stop";
  static constexpr std::string_view kCommand = "stop";
  std::optional<std::string> id;
  bool all{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("all", self.all);
  }
};

struct CleanupSession {
  static constexpr std::string_view kName = "CleanupSession";
  static constexpr std::string_view kCommand = "cleanup-session";
  std::optional<std::string> session_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("session_id", self.session_id);
  }
};

struct GsdSetup {
  static constexpr std::string_view kName = "GsdSetup";
  static constexpr std::string_view kCommand = "gsd-setup";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct Reboot {
  static constexpr std::string_view kName = "Reboot";
  static constexpr std::string_view kCommand = "reboot";
  std::optional<std::string> id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id);
  }
};

struct Signoff {
  static constexpr std::string_view kName = "Signoff";
  static constexpr std::string_view kCommand = "signoff";
  std::string id;
  std::optional<std::string> has_psyche;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("has_psyche", self.has_psyche);
  }
};

struct Stash {
  static constexpr std::string_view kName = "Stash";
  static constexpr std::string_view kCommand = "stash";
  std::string id;
  std::optional<std::string> has_psyche;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("id", self.id) &&
           visit("has_psyche", self.has_psyche);
  }
};

struct Reply {
  static constexpr std::string_view kName = "Reply";
  static constexpr std::string_view kCommand = "reply";
  std::string sender;
  std::optional<std::string> my_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("sender", self.sender) &&
           visit("my_id", self.my_id);
  }
};

struct SessionResume {
  static constexpr std::string_view kName = "SessionResume";
  static constexpr std::string_view kCommand = "session-resume";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct PluginSessionStart {
  static constexpr std::string_view kName = "PluginSessionStart";
  static constexpr std::string_view kCommand = "plugin-session-start";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct Live {
  static constexpr std::string_view kName = "Live";
  static constexpr std::string_view kCommand = "live";
  LiveCommands command;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("command", self.command);
  }
};

struct NewAlarm {
  static constexpr std::string_view kName = "NewAlarm";
  static constexpr std::string_view kCommand = "new-alarm";
  std::string self_id;
  std::string time_spec;
  std::optional<std::filesystem::path> message_file;
  std::vector<std::string> message;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id) &&
           visit("time_spec", self.time_spec) &&
           visit("message_file", self.message_file) &&
           visit("message", self.message);
  }
};

struct HookSubagentStart {
  static constexpr std::string_view kName = "HookSubagentStart";
  static constexpr std::string_view kCommand = "hook-subagent-start";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct HookSubagentStop {
  static constexpr std::string_view kName = "HookSubagentStop";
  static constexpr std::string_view kCommand = "hook-subagent-stop";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct ListWorking {
  static constexpr std::string_view kName = "ListWorking";
  static constexpr std::string_view kCommand = "list-working";
  std::optional<std::string> self_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id);
  }
};

struct PsycheWrapper {
  static constexpr std::string_view kName = "PsycheWrapper";
  static constexpr std::string_view kCommand = "_psyche-wrapper";
  std::string self_id;
  std::uint64_t period{};
  std::uint32_t gen{};
  std::string session_name;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("self_id", self.self_id) &&
           visit("period", self.period) &&
           visit("gen", self.gen) &&
           visit("session_name", self.session_name);
  }
};

struct SpineWrapper {
  static constexpr std::string_view kName = "SpineWrapper";
  static constexpr std::string_view kCommand = "_spine-wrapper";
  std::string spine_id;
  std::string touch_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("spine_id", self.spine_id) &&
           visit("touch_id", self.touch_id);
  }
};

struct TouchWrapper {
  static constexpr std::string_view kName = "TouchWrapper";
  static constexpr std::string_view kCommand = "_touch-wrapper";
  std::string spine_id;
  std::string touch_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("spine_id", self.spine_id) &&
           visit("touch_id", self.touch_id);
  }
};

struct HookCheck {
  static constexpr std::string_view kName = "HookCheck";
  static constexpr std::string_view kCommand = "hook-check";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct HookIdle {
  static constexpr std::string_view kName = "HookIdle";
  static constexpr std::string_view kCommand = "hook-idle";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct HookPrompt {
  static constexpr std::string_view kName = "HookPrompt";
  static constexpr std::string_view kCommand = "hook-prompt";

  template <class Self, class Visit>
  static bool fields(Self&, Visit&&) { return true; }
};

struct Doctor {
  static constexpr std::string_view kName = "Doctor";
  static constexpr std::string_view kCommand = "doctor";
  bool fix{};

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("fix", self.fix);
  }
};

struct EchoCommune {
  static constexpr std::string_view kName = "EchoCommune";
  static constexpr std::string_view kCommand = "_echo-commune";
  bool force{};
  bool forward_to_self{};
  std::string session_uuid;
  std::string self_id;
  std::string psyche_id;

  template <class Self, class Visit>
  static bool fields(Self& self, Visit&& visit) {
    return visit("force", self.force) &&
           visit("forward_to_self", self.forward_to_self) &&
           visit("session_uuid", self.session_uuid) &&
           visit("self_id", self.self_id) &&
           visit("psyche_id", self.psyche_id);
  }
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
};

// The root record. Through `parse_args` every successful parse has a command.
struct Cli {
  std::optional<Commands> command;
};

}  // namespace cli
