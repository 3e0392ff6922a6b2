// The command line of `pantry`, a small stock-keeping tool: the grammar as
// constant tables and the records a parse gives, bound to each other.
//
//   pantry [-v] [-q] [-C <DIR>] <COMMAND>
//     add <ITEM> [-n <COUNT>] [-s <SHELF>]
//     list [-a] [-l <LIMIT>]                      (alias: ls)
//     shelf <COMMAND>                             (alias: sh)
//       move <ITEM> <SHELF>
//       label <COMMAND>
//         set <SHELF> <TEXT>
//         clear <SHELF>
//     exec <PROGRAM> [ARGS]...                    (hidden alias: run)
//
// Short flags run together (`pantry -vq list -a`), a short option takes its
// value attached or in the next word (`-C/tmp`, `-C /tmp`), and `-l` has no
// long name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "argwright/check/command.hpp"
#include "argwright/records/records.hpp"

namespace pantry {

using argwright::Arg;
using argwright::command;
using argwright::flag;
using argwright::option;
using argwright::positional;
using argwright::ValueType;

// --- The grammar -------------------------------------------------------------

inline constexpr Arg kAddArgs[] = {
    positional("item", "ITEM").required().with_help("What to stock"),
    option("count", "count", "COUNT").with_short('n').with_type(ValueType::kU32).default_value("1")
        .with_help("How many"),
    option("shelf", "shelf", "SHELF").with_short('s').with_help("Where it goes"),
};
// The empty long name leaves `-l` as the only way to set the limit, so `pantry list --limit 3`
// fails with ArgumentNotRecognized. The first string, "limit", is the argument's own name and not
// something a user types.
inline constexpr Arg kListArgs[] = {
    flag("all", "all", "ALL").with_short('a').with_help("Show empty items too"),
    option("limit", "", "LIMIT").with_short('l').with_type(ValueType::kU64).with_help("Show at most this many"),
};
// The order of the entries is the order of the words: `move rice top` gives item "rice" and shelf
// "top". Both are plain strings, so swapping them would change the meaning of a command line
// without a type error.
inline constexpr Arg kMoveArgs[] = {positional("item", "ITEM").required(), positional("shelf", "SHELF").required()};
inline constexpr Arg kLabelSetArgs[] = {positional("shelf", "SHELF").required(), positional("text", "TEXT").required()};
inline constexpr Arg kLabelClearArgs[] = {positional("shelf", "SHELF").required()};
// Each command takes its tables as template arguments, which must be declared first, so this part
// of the file runs from the leaves up to the root. The commands stand in the order of the
// alternatives of LabelCommands, and the two lists must describe the same commands.
inline constexpr argwright::Command kLabelCommands[] = {
    command("set", "Label a shelf").args<kLabelSetArgs>(),
    command("clear", "Remove a shelf's label").args<kLabelClearArgs>(),
};
// `label` requires a subcommand but does not ask for help on empty input, so `pantry shelf label`
// gives CommandRequired, while a bare `pantry shelf` gives HelpOnEmptyInput.
inline constexpr argwright::Command kShelfCommands[] = {
    command("move", "Move an item to another shelf").args<kMoveArgs>(),
    command("label", "Shelf labels").with_subcommands<kLabelCommands>().require_subcommand(),
};
// Until the first word of `args` is taken, a word with a dash is still read as an option. `exec ls
// x -l` therefore passes `-l` on, but `exec ls -l` is refused and has to be written `exec ls --
// -l`.
inline constexpr Arg kExecArgs[] = {
    positional("program", "PROGRAM").required().with_help("The program to run in the pantry's directory"),
    positional("args", "ARGS").trailing().with_help("Its arguments, passed as they are"),
};
// The bool says whether the alias is shown. `ls` and `sh` appear in the help and among the
// completions; `run` below parses just as well but appears in neither.
inline constexpr argwright::Alias kListAliases[] = {{"ls", true}};
inline constexpr argwright::Alias kShelfAliases[] = {{"sh", true}};
inline constexpr argwright::Alias kExecAliases[] = {{"run", false}};
// This order is visible to users: completion offers the commands in it, with a shown alias right
// after its command.
inline constexpr argwright::Command kPantryCommands[] = {
    command("add", "Stock an item").args<kAddArgs>(),
    command("list", "List the stock").args<kListArgs>().with_aliases(kListAliases),
    command("shelf", "Shelves")
        .with_subcommands<kShelfCommands>()
        .require_subcommand()
        .with_aliases(kShelfAliases)
        .show_help_on_empty(),
    command("exec", "Run a program in the pantry's directory").args<kExecArgs>().with_aliases(kExecAliases),
};
// The two flags take no value, so a run of letters goes on past them, while `-C` takes the rest of
// its word. In `-vC/tmp`, `v` sets verbose and `C` gets "/tmp".
inline constexpr Arg kPantryArgs[] = {
    flag("verbose", "verbose", "VERBOSE").with_short('v').with_help("Say more"),
    flag("quiet", "quiet", "QUIET").with_short('q').with_help("Say less"),
    option("directory", "", "DIR").with_short('C').with_type(ValueType::kPath).with_help("Work in DIR"),
};
// The root that parsing, completion and the program's answers to shells all start from. The
// version is the text after the name in the output of `-V`, "pantry 0.3.0".
inline constexpr auto kPantry = command("pantry", "Keep track of what is in stock")
                                    .args<kPantryArgs>()
                                    .with_subcommands<kPantryCommands>()
                                    .require_subcommand()
                                    .with_version("0.3.0");

// --- The records -------------------------------------------------------------

struct Add {
  // The text form opens with this name, as in `Add { item: "rice", ... }`, so changing it changes
  // what the program prints.
  static constexpr std::string_view kName = "Add";
  std::string item;
  // Not optional, because the grammar gives the option the default "1": `add rice` yields a count
  // of 1.
  std::uint32_t count{};
  // The grammar has no default here, so a missing `-s` stays visible as None and is distinct from
  // an empty shelf name.
  std::optional<std::string> shelf;
  // The members follow the order of kAddArgs, and the text form prints them in this order.
  static constexpr auto kFields = argwright::fields<&Add::item, &Add::count, &Add::shelf>;
  friend bool operator==(const Add&, const Add&) = default;
};

struct List {
  static constexpr std::string_view kName = "List";
  bool all{};
  // Optional so that no limit and a limit of 0 remain different records; the round-trip test
  // checks the 0.
  std::optional<std::uint64_t> limit;
  static constexpr auto kFields = argwright::fields<&List::all, &List::limit>;
  friend bool operator==(const List&, const List&) = default;
};

struct Move {
  static constexpr std::string_view kName = "Move";
  std::string item;
  std::string shelf;
  static constexpr auto kFields = argwright::fields<&Move::item, &Move::shelf>;
  friend bool operator==(const Move&, const Move&) = default;
};

struct LabelSet {
  // Shorter than the struct's name, which has to differ from other records in this namespace; the
  // text form shows `Set { ... }`.
  static constexpr std::string_view kName = "Set";
  std::string shelf;
  std::string text;
  static constexpr auto kFields = argwright::fields<&LabelSet::shelf, &LabelSet::text>;
  friend bool operator==(const LabelSet&, const LabelSet&) = default;
};

struct LabelClear {
  static constexpr std::string_view kName = "Clear";
  std::string shelf;
  static constexpr auto kFields = argwright::fields<&LabelClear::shelf>;
  friend bool operator==(const LabelClear&, const LabelClear&) = default;
};

// A struct of its own rather than an alias for the variant, so that it can carry the command table
// beside the alternatives. The inherited constructors let a record be turned straight into it, as
// in `Label{LabelSet{"top", "x"}}`.
struct LabelCommands : std::variant<LabelSet, LabelClear> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kLabelCommands;
  // Compares the variant base, so two values are equal only if they hold the same alternative with
  // equal members.
  friend bool operator==(const LabelCommands&, const LabelCommands&) = default;
};

struct Label {
  static constexpr std::string_view kName = "Label";
  // A default-built value holds the first alternative, a LabelSet with empty strings, so there is
  // no state here that means "no command".
  LabelCommands command;
  static constexpr auto kFields = argwright::fields<&Label::command>;
  friend bool operator==(const Label&, const Label&) = default;
};

struct ShelfCommands : std::variant<Move, Label> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kShelfCommands;
  friend bool operator==(const ShelfCommands&, const ShelfCommands&) = default;
};

// Nesting in the grammar becomes nesting in the records. `sh label set top x` gives a Shelf
// holding a Label holding a LabelSet, and each level prints as a field named `command`.
struct Shelf {
  static constexpr std::string_view kName = "Shelf";
  ShelfCommands command;
  static constexpr auto kFields = argwright::fields<&Shelf::command>;
  friend bool operator==(const Shelf&, const Shelf&) = default;
};

struct Exec {
  static constexpr std::string_view kName = "Exec";
  std::string program;
  // Empty when no word follows the program: `exec -- -x` gives program "-x" and no arguments.
  std::vector<std::string> args;
  static constexpr auto kFields = argwright::fields<&Exec::program, &Exec::args>;
  friend bool operator==(const Exec&, const Exec&) = default;
};

struct Commands : std::variant<Add, List, Shelf, Exec> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kPantryCommands;
  friend bool operator==(const Commands&, const Commands&) = default;
};

// A whole command line.
struct Pantry {
  bool verbose{};
  bool quiet{};
  std::optional<std::filesystem::path> directory;
  // Needs no optional around it, since the root requires a subcommand and a line without one fails
  // with CommandRequired.
  Commands command;
  static constexpr const argwright::Command& kCommand = kPantry;
  // The order matches the members above, with the options of the root first and the subcommand
  // last.
  static constexpr auto kFields =
      argwright::fields<&Pantry::verbose, &Pantry::quiet, &Pantry::directory, &Pantry::command>;
  // Takes in the root options as well as the command, so a round trip that lost `-q` or the
  // directory would compare unequal.
  friend bool operator==(const Pantry&, const Pantry&) = default;
};

}  // namespace pantry
