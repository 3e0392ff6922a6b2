// A tool of its own grammar, built with the engine from its sources.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cmdline/program.hpp"
#include "cmdline/records.hpp"

constexpr cmdline::Arg kAddArgs[] = {
    cmdline::positional<"item">().required(),
    cmdline::option<"count">().with_short('n').with_type(cmdline::ValueType::kU32).default_value("1"),
};
constexpr cmdline::Command kCommands[] = {cmdline::command("add", "Stock an item").args<kAddArgs>()};
constexpr cmdline::Arg kRootArgs[] = {cmdline::flag<"verbose">().with_short('v')};
constexpr auto kRoot = cmdline::command("pantry", "Keep track of what is in stock")
                           .args<kRootArgs>()
                           .with_subcommands<kCommands>()
                           .require_subcommand();

struct Add {
  static constexpr std::string_view kName = "Add";
  std::string item;
  std::uint32_t count{};
  static constexpr auto kFields = cmdline::fields<&Add::item, &Add::count>;
  friend bool operator==(const Add&, const Add&) = default;
};
struct Commands : std::variant<Add> {
  using variant::variant;
  static constexpr std::span<const cmdline::Command> kCommands = ::kCommands;
};
struct Pantry {
  bool verbose{};
  Commands command;
  static constexpr const cmdline::Command& kCommand = kRoot;
  static constexpr auto kFields = cmdline::fields<&Pantry::verbose, &Pantry::command>;
};

int main(int argc, char** argv) {
  const auto parsed = cmdline::parse_record<Pantry>({argc, argv});
  if (!parsed) return cmdline::report(parsed.error());
  const Add& add = std::get<Add>(parsed->command);
  std::printf("%s x%u\n", add.item.c_str(), static_cast<unsigned>(add.count));
  return 0;
}
