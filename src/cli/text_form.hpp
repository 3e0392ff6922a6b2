// The one-line text form of records and field values.
//
//   Poll { id: "myid", mode: "listen", setup: false, ..., pulse_interval: None, once: false }
//   Live { command: Start { id: "waffle", period: Some(600) } }
//   GsdSetup
//
// The engine's text form (see "argwright/records/record_text.hpp") for kiv's records.
// Texts and paths are quoted, with `"` `\` line feed, carriage return, tab and
// NUL escaped as \" \\ \n \r \t \0, and every other non-printable or combining
// character as \u{hex}; a path that is not valid UTF-8 shows each invalid byte
// as \u{hex}. Flags are true/false, integers plain decimal, optionals
// Some(...)/None, lists [a, b]. The form never fails.
#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/records.hpp"
#include "argwright/records/record_text.hpp"

namespace cli {

std::string to_text(std::string_view text);
std::string to_text(const char* text);
std::string to_text(const std::string& text);
std::string to_text(const std::filesystem::path& path);
std::string to_text(bool flag);
std::string to_text(std::uint64_t number);
std::string to_text(std::uint32_t number);
std::string to_text(const std::vector<std::string>& list);
std::string to_text(const LiveCommands& command);
std::string to_text(const Commands& command);

template <class T>
std::string to_text(const std::optional<T>& value) {
  return argwright::to_text(value);
}

// A record alternative: a name and bound fields.
template <class R>
concept Record = argwright::NamedRecord<R>;

template <Record R>
std::string to_text(const R& record) {
  return argwright::to_text(record);
}

std::ostream& operator<<(std::ostream& os, const Commands& command);
std::ostream& operator<<(std::ostream& os, const LiveCommands& command);

template <Record R>
std::ostream& operator<<(std::ostream& os, const R& record) {
  return os << to_text(record);
}

// The alternatives live in their own namespaces; make the stream operator
// visible there so that `os << Commands::Poll{...}` finds it from any caller.
namespace commands {
using cli::operator<<;
}
namespace live_commands {
using cli::operator<<;
}

}  // namespace cli
