// A tool of its own grammar, built with the engine from its sources.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "argwright/program/program.hpp"
#include "argwright/records/records.hpp"

// Describes a small command line in constant tables and has it parsed into plain structs. The
// tables are defined from the innermost outwards, since each has to exist before it can be a
// template argument of the next. main parses into a Pantry, then either returns the status of the
// reported error or prints the Add it holds.
constexpr argwright::Arg kAddArgs[] = {
    argwright::positional<"item">().required(),
    argwright::option<"count">().with_short('n').with_type(argwright::ValueType::kU32).default_value("1"),
};
constexpr argwright::Command kCommands[] = {argwright::command("add", "Stock an item").args<kAddArgs>()};
constexpr argwright::Arg kRootArgs[] = {argwright::flag<"verbose">().with_short('v')};
constexpr auto kRoot = argwright::command("pantry", "Keep track of what is in stock")
                           .args<kRootArgs>()
                           .with_subcommands<kCommands>()
                           .require_subcommand();

struct Add {
  static constexpr std::string_view kName = "Add";
  std::string item;
  std::uint32_t count{};
  static constexpr auto kFields = argwright::fields<&Add::item, &Add::count>;
  friend bool operator==(const Add&, const Add&) = default;
};
struct Commands : std::variant<Add> {
  using variant::variant;
  // The leading :: reaches the table at file scope; a bare kCommands would name this member
  // itself.
  static constexpr std::span<const argwright::Command> kCommands = ::kCommands;
};
struct Pantry {
  bool verbose{};
  Commands command;
  static constexpr const argwright::Command& kCommand = kRoot;
  static constexpr auto kFields = argwright::fields<&Pantry::verbose, &Pantry::command>;
};

int main(int argc, char** argv) {
  const auto parsed = argwright::parse_record<Pantry>({argc, argv});
  if (!parsed) return argwright::report(parsed.error());
  const Add& add = std::get<Add>(parsed->command);
  // With `add rice -n 3` this prints "rice x3"; without -n the default "1" gives "rice x1".
  std::printf("%s x%u\n", add.item.c_str(), static_cast<unsigned>(add.count));
  return 0;
}
