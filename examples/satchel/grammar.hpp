// The command line of `satchel`, an archiver in the manner of tar: the
// grammar as constant tables, the records a parse gives, bound to each
// other, and the value types of its own.
//
//   satchel [-v]... [--color[=<WHEN>]] [-C <DIR>] <COMMAND>
//     archive -c|-x|-t|--delete -f <ARCHIVE> [OPTIONS] [PATH]...   (alias: a)
//     exec -f <ARCHIVE> [-k] -- <COMMAND>...
//
// The root's options are global: they may also stand after the command
// (`satchel archive -vv -C /srv ...`) and still fill the root's record. In
// `archive`, exactly one of -c, -x, -t and --delete says what to do, the
// paths may stand among the options (`satchel archive -c src -f out.tar
// --exclude .git docs`), -f falls back to $SATCHEL_ARCHIVE, and -h means
// --dereference, as in tar: help is --help there.
#pragma once

#include <array>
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

namespace satchel {

// --- Value types of its own --------------------------------------------------

// When to colour the output.
enum class When : std::uint8_t { kAuto, kAlways, kNever };
constexpr std::array<std::string_view, 3> cmdline_choices(argwright::TypeTag<When>) {
  return {"auto", "always", "never"};
}

// The layout of the archive written.
enum class Format : std::uint8_t { kUstar, kPax, kGnu };
constexpr std::array<std::string_view, 3> cmdline_choices(argwright::TypeTag<Format>) {
  return {"ustar", "pax", "gnu"};
}

// A size in bytes, written with an optional binary unit: 4096, 512k, 650M, 4G.
struct ByteSize {
  std::uint64_t bytes = 0;
  friend bool operator==(const ByteSize&, const ByteSize&) = default;
};

inline constexpr std::string_view kUnits = "kMG";

inline bool cmdline_read(std::string_view word, ByteSize& out, std::string& why) {
  unsigned shift = 0;
  if (!word.empty()) {
    const std::size_t unit = kUnits.find(word.back());
    if (unit != std::string_view::npos) {
      shift = 10 * static_cast<unsigned>(unit + 1);
      word.remove_suffix(1);
    }
  }
  const auto count = argwright::parse_unsigned(word, UINT64_MAX >> shift);
  if (!count) {
    why = "expected a number of bytes, or of KiB, MiB or GiB with k, M or G after it (650M), under 16 EiB";
    return false;
  }
  if (*count == 0) {
    why = "a volume holds at least one byte";
    return false;
  }
  out.bytes = *count << shift;
  return true;
}

// The largest unit that states the size exactly.
inline std::string cmdline_write(const ByteSize& size) {
  unsigned unit = 0;
  std::uint64_t count = size.bytes;
  while (unit < kUnits.size() && count != 0 && count % 1024 == 0) {
    count /= 1024;
    ++unit;
  }
  std::string word = std::to_string(count);
  if (unit != 0) word += kUnits[unit - 1];
  return word;
}

constexpr std::string_view cmdline_type_name(argwright::TypeTag<ByteSize>) { return "SIZE"; }

// --- The grammar -------------------------------------------------------------

using argwright::Arg;
using argwright::command;
using argwright::count;
using argwright::flag;
using argwright::option;
using argwright::positional;
using argwright::ValueType;

inline constexpr std::string_view kModes[] = {"create", "extract", "list", "delete"};
inline constexpr argwright::ArgGroup kArchiveGroups[] = {argwright::exactly_one("mode", kModes)};
inline constexpr std::string_view kZstd[] = {"zstd"};
inline constexpr argwright::Alias kExtractAliases[] = {{"get", true}};

inline constexpr Arg kArchiveArgs[] = {
    flag<"create">().with_short('c').with_help("Write a new archive of the paths"),
    flag<"extract">().with_short('x').aliases(kExtractAliases).with_help("Take members out, all or those named"),
    flag<"list">().with_short('t').with_help("List members, all or those named"),
    flag<"delete">().with_help("Remove the named members from the archive"),
    option<"file">()
        .with_short('f')
        .with_type(ValueType::kPath)
        .with_value_name("ARCHIVE")
        .required()
        .env("SATCHEL_ARCHIVE")
        .with_help("The archive to read or write"),
    flag<"zstd">().with_help("Compress with zstd"),
    option<"level">()
        .with_type(ValueType::kI32)
        .default_value("3")
        .requires_args(kZstd)
        .with_help("zstd's level, from -7 (fastest) to 22 (smallest)"),
    option<"volume_size">()
        .with_codec<ByteSize>()
        .with_value_name("SIZE")
        .conflicts_with(kZstd)
        .with_help("Split the archive into volumes of SIZE bytes (512k, 650M, 4G)"),
    option<"rate_limit">()
        .with_type(ValueType::kF64)
        .with_value_name("MIB_PER_S")
        .with_help("Read and write at most this many MiB a second"),
    option<"format">().choices_of<Format>().default_value("pax").with_help("The layout of a new archive"),
    option<"exclude">().repeated().with_value_name("PATTERN").with_help("Leave out paths matching PATTERN"),
    flag<"recursion">().negatable().default_value("true").with_help("Descend into folders"),
    flag<"dereference">().with_short('h').with_help("Archive what symbolic links point to"),
    positional<"paths">()
        .with_type(ValueType::kPath)
        .repeated()
        .with_value_name("PATH")
        .with_help("What to archive, or the members to take out, list or remove"),
};

inline constexpr Arg kExecArgs[] = {
    option<"file">().with_short('f').with_type(ValueType::kPath).with_value_name("ARCHIVE").required().with_help(
        "The archive to unpack"),
    flag<"keep">().with_short('k').with_help("Keep the scratch folder afterwards"),
    positional<"command">().trailing().last().required().with_help("The command to run there, and its arguments"),
};

inline constexpr argwright::Alias kArchiveAliases[] = {{"a", true}};
inline constexpr argwright::Command kSatchelCommands[] = {
    command("archive", "Create, extract, list or edit an archive")
        .args<kArchiveArgs>()
        .with_groups(kArchiveGroups)
        .with_aliases(kArchiveAliases),
    command("exec", "Unpack an archive into a scratch folder and run a command there").args<kExecArgs>(),
};

inline constexpr Arg kSatchelArgs[] = {
    count<"verbose">().with_short('v').global().with_help("Say more; twice, about every member"),
    option<"color">()
        .choices_of<When>()
        .default_value("auto")
        .optional_value("always")
        .with_value_name("WHEN")
        .global()
        .with_help("Colour the output"),
    option<"directory">()
        .with_short('C')
        .with_type(ValueType::kPath)
        .value_hint(argwright::ValueHint::kDirectory)
        .with_value_name("DIR")
        .global()
        .with_help("Work in DIR"),
};

inline constexpr auto kSatchel = command("satchel", "Pack files into archives and take them out again")
                                     .args<kSatchelArgs>()
                                     .with_subcommands<kSatchelCommands>()
                                     .require_subcommand()
                                     .with_version("1.4.0");

// --- The records -------------------------------------------------------------

struct Archive {
  static constexpr std::string_view kName = "Archive";
  bool create{};
  bool extract{};
  bool list{};
  bool delete_{};
  std::filesystem::path file{};
  bool zstd{};
  std::int32_t level = 3;
  std::optional<ByteSize> volume_size{};
  std::optional<double> rate_limit{};
  Format format = Format::kPax;
  std::vector<std::string> exclude{};
  bool recursion = true;
  bool dereference{};
  std::vector<std::filesystem::path> paths{};
  static constexpr auto kFields =
      argwright::fields<&Archive::create, &Archive::extract, &Archive::list,
                        argwright::field<"delete", &Archive::delete_>, &Archive::file, &Archive::zstd, &Archive::level,
                        &Archive::volume_size, &Archive::rate_limit, &Archive::format, &Archive::exclude,
                        &Archive::recursion, &Archive::dereference, &Archive::paths>;
  friend bool operator==(const Archive&, const Archive&) = default;
};

struct Exec {
  static constexpr std::string_view kName = "Exec";
  std::filesystem::path file{};
  bool keep{};
  std::vector<std::string> command{};
  static constexpr auto kFields = argwright::fields<&Exec::file, &Exec::keep, &Exec::command>;
  friend bool operator==(const Exec&, const Exec&) = default;
};

struct Commands : std::variant<Archive, Exec> {
  using variant::variant;
  static constexpr std::span<const argwright::Command> kCommands = kSatchelCommands;
  friend bool operator==(const Commands&, const Commands&) = default;
};

// A whole command line.
struct Satchel {
  static constexpr std::string_view kName = "Satchel";
  std::uint32_t verbose{};
  When color = When::kAuto;
  std::optional<std::filesystem::path> directory{};
  Commands command{};
  static constexpr const argwright::Command& kCommand = kSatchel;
  static constexpr auto kFields =
      argwright::fields<&Satchel::verbose, &Satchel::color, &Satchel::directory, &Satchel::command>;
  friend bool operator==(const Satchel&, const Satchel&) = default;
};

}  // namespace satchel
