// What every generated grammar (see gen_grammar.py) gives the drivers: its
// shape, its lines with what each must give, and its parse behind plain
// function pointers, so that one driver serves grammars of any records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "argwright/records/records.hpp"

namespace kiv_large {

struct LineCase {
  std::string_view line;
  std::string_view expected;  // the root record's text form, or "!" and the error kind
  std::string_view what;      // the line's part in the measurements
};

struct Grammar {
  std::string_view name;
  std::size_t commands = 0;  // below the root
  std::size_t named = 0;     // flags and options
  std::size_t positionals = 0;
  std::size_t levels = 0;  // the root included
  std::span<const LineCase> lines;
  bool (*parse)(std::span<const std::string_view>) = nullptr;
  std::string (*shown)(std::span<const std::string_view>) = nullptr;
  // Heap blocks the parsed record cannot do without, or -1 for an error.
  long (*needed)(std::span<const std::string_view>) = nullptr;
};

// The grammars linked into the driver; each generated file defines one.
std::span<const Grammar* const> grammars();

template <class R>
std::string shown(const std::expected<R, argwright::Error>& parsed) {
  if (!parsed) return "!" + std::string(argwright::to_string(parsed.error().kind()));
  return argwright::to_text(*parsed);
}

// Heap blocks a record owns: a string past the small-string buffer, a
// non-empty list, a path's text and, for a path of more than one element,
// libstdc++'s list of its components.
class Needed {
 public:
  long count = 0;

  void add(const std::string& text) { count += text.size() > std::string().capacity() ? 1 : 0; }
  void add(const std::filesystem::path& path) {
    add(path.native());
    if (std::distance(path.begin(), path.end()) > 1) ++count;
  }
  void add(const std::vector<std::string>& list) {
    if (!list.empty()) ++count;
    for (const std::string& text : list) add(text);
  }
  void add(bool) {}
  void add(std::uint64_t) {}
  void add(std::uint32_t) {}
  template <class T>
  void add(const std::optional<T>& value) {
    if (value) add(*value);
  }
  template <class T>
    requires argwright::RecordVariant<T>
  void add(const T& variant) {
    std::visit([&](const auto& record) { add_record(record); }, static_cast<const typename T::variant&>(variant));
  }
  template <class R>
  void add_record(const R& record) {
    argwright::for_each_field(record, [&](const argwright::FieldInfo&, const auto& field) {
      add(field);
      return true;
    });
  }
};

template <class R>
long needed(const std::expected<R, argwright::Error>& parsed) {
  if (!parsed) return -1;
  Needed n;
  n.add_record(*parsed);
  return n.count;
}

// Words of a line, split at spaces, viewing the line.
inline std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const auto space = line.find(' ');
    words.push_back(line.substr(0, space));
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  }
  return words;
}

}  // namespace kiv_large
