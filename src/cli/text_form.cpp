/*
 * Gives the text form of single values and of whole commands by passing them to the engine, while
 * flags and integers are written directly; the stream operators print that same text.
 */
#include "cli/text_form.hpp"

#include "argwright/text/escape.hpp"

namespace cli {

std::string to_text(std::string_view text) { return argwright::quoted(text); }
// Without this overload a string literal would convert to bool sooner than to a string view and
// print as true.
std::string to_text(const char* text) { return argwright::quoted(text); }
std::string to_text(const std::string& text) { return argwright::quoted(text); }
// On POSIX a path's native form is its bytes as given.
std::string to_text(const std::filesystem::path& path) { return argwright::quoted(path.native()); }
std::string to_text(bool flag) { return flag ? "true" : "false"; }
std::string to_text(std::uint64_t number) { return std::to_string(number); }
// With only the bool and 64-bit overloads, a call with `PsycheWrapper::gen` would be ambiguous.
std::string to_text(std::uint32_t number) { return std::to_string(number); }

std::string to_text(const std::vector<std::string>& list) { return argwright::to_text(list); }
std::string to_text(const LiveCommands& command) { return argwright::to_text(command); }
std::string to_text(const Commands& command) { return argwright::to_text(command); }

std::ostream& operator<<(std::ostream& os, const Commands& command) { return os << to_text(command); }
std::ostream& operator<<(std::ostream& os, const LiveCommands& command) { return os << to_text(command); }

}  // namespace cli
