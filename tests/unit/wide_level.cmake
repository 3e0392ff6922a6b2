# Writes OUTPUT, a header that declares the grammar of wide_level_test.cpp:
# one level of COUNT (up to 1,000) commands, each a verb and a noun
# (add-alarm, add-bucket, ..., reset-user), each bound to a record of its
# own (AddAlarm, ...), the level to a argwright::OneOf.
# Command I takes, by I % 4: nothing; a required NAME; --count and --force;
# --path and trailing REST. Command NESTED has sub-commands of its own
# instead, start and stop, bound to a plain OneOf of two.
cmake_minimum_required(VERSION 3.25)
math(EXPR last "${COUNT} - 1")
set(verbs add build check clean copy create delete deploy diff drop dump edit export fetch find fix format get
          grant import index init inspect install link list load lock merge move open pack patch ping prune pull
          push read rename reset)
set(nouns alarm bucket cache config disk entry file group hook image index job key label log mount node note pipe
          queue role rule secret table user)

set(table "")
set(records "")
set(alternatives "")
foreach(i RANGE 0 ${last})
  math(EXPR v "${i} / 25")
  math(EXPR n "${i} % 25")
  list(GET verbs ${v} verb)
  list(GET nouns ${n} noun)
  set(name "${verb}-${noun}")
  string(SUBSTRING "${verb}" 0 1 initial)
  string(TOUPPER "${initial}" initial)
  string(SUBSTRING "${verb}" 1 -1 verb_rest)
  string(SUBSTRING "${noun}" 0 1 noun_initial)
  string(TOUPPER "${noun_initial}" noun_initial)
  string(SUBSTRING "${noun}" 1 -1 noun_rest)
  set(record "${initial}${verb_rest}${noun_initial}${noun_rest}")
  math(EXPR kind "${i} % 4")
  if(i EQUAL NESTED)
    set(entry ".with_subcommands<kNested>().require_subcommand()")
    set(fields "  NestedCommands command;\n  static constexpr auto kFields = argwright::fields<&${record}::command>;\n")
  elseif(kind EQUAL 0)
    set(entry "")
    set(fields "")
  elseif(kind EQUAL 1)
    set(entry ".args<kNameArgs>()")
    set(fields "  std::string name;\n  static constexpr auto kFields = argwright::fields<&${record}::name>;\n")
  elseif(kind EQUAL 2)
    set(entry ".args<kCountArgs>()")
    string(CONCAT fields "  std::uint32_t count{};\n  bool force{};\n"
                  "  static constexpr auto kFields = argwright::fields<&${record}::count, &${record}::force>;\n")
  else()
    set(entry ".args<kPathArgs>()")
    string(CONCAT fields "  std::optional<std::filesystem::path> path;\n  std::vector<std::string> rest;\n"
                  "  static constexpr auto kFields = argwright::fields<&${record}::path, &${record}::rest>;\n")
  endif()
  string(APPEND table "    argwright::command(\"${name}\", \"Command ${i}\")${entry},\n")
  string(APPEND records "struct ${record} {\n  static constexpr std::string_view kName = \"${record}\";\n${fields}"
                        "  friend bool operator==(const ${record}&, const ${record}&) = default;\n};\n")
  math(EXPR column "${i} % 8")
  if(i EQUAL 0)
    string(APPEND alternatives "${record}")
  elseif(column EQUAL 0)
    string(APPEND alternatives ",\n    ${record}")
  else()
    string(APPEND alternatives ", ${record}")
  endif()
endforeach()

set(text "// Written by tests/unit/wide_level.cmake: a level of ${COUNT} commands and their records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include \"argwright/check/command.hpp\"
#include \"argwright/records/one_of.hpp\"
#include \"argwright/records/record_fields.hpp\"

namespace wide {

inline constexpr std::size_t kCount = ${COUNT};
inline constexpr std::size_t kNestedIndex = ${NESTED};

constexpr argwright::Arg kNameArgs[] = {argwright::positional(\"name\", \"NAME\").required()};
constexpr argwright::Arg kCountArgs[] = {
    argwright::option(\"count\", \"count\", \"COUNT\").with_type(argwright::ValueType::kU32).default_value(\"1\"),
    argwright::flag(\"force\", \"force\", \"FORCE\"),
};
constexpr argwright::Arg kPathArgs[] = {
    argwright::option(\"path\", \"path\", \"PATH\").with_type(argwright::ValueType::kPath),
    argwright::positional(\"rest\", \"REST\").trailing(),
};
constexpr argwright::Arg kStartArgs[] = {argwright::option(\"at\", \"at\", \"AT\").with_type(argwright::ValueType::kU64)};
constexpr argwright::Command kNested[] = {
    argwright::command(\"start\", \"Start\").args<kStartArgs>(),
    argwright::command(\"stop\", \"Stop\"),
};

constexpr argwright::Command kLevel[] = {
${table}};

struct Start {
  static constexpr std::string_view kName = \"Start\";
  std::optional<std::uint64_t> at;
  static constexpr auto kFields = argwright::fields<&Start::at>;
  friend bool operator==(const Start&, const Start&) = default;
};
struct Stop {
  static constexpr std::string_view kName = \"Stop\";
  friend bool operator==(const Stop&, const Stop&) = default;
};
struct NestedCommands : argwright::OneOf<Start, Stop> {
  using OneOf::OneOf;
  static constexpr std::span<const argwright::Command> kCommands = kNested;
  friend bool operator==(const NestedCommands&, const NestedCommands&) = default;
};

${records}
struct Level : argwright::OneOf<${alternatives}> {
  using OneOf::OneOf;
  static constexpr std::span<const argwright::Command> kCommands = kLevel;
  friend bool operator==(const Level&, const Level&) = default;
};

}  // namespace wide
")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
