#include "cli/convert.hpp"

#include "cmdline/command.hpp"

#include <cstdint>
#include <limits>
#include <utility>

namespace cli {
namespace {

using cmdline::ErrorKind;
using cmdline::MatchesView;

ConversionError missing(std::string_view id) {
  return {ErrorKind::RequiredValueMissing, "the following required argument was not provided: " + std::string(id)};
}

template <class Variant>
std::optional<ConversionError> read_alternative(MatchesView parent, Variant& out);

// One reader per field type. Each returns false and sets `error` when a value
// that must be there is not.
struct FieldReader {
  MatchesView matches;
  std::optional<ConversionError>& error;

  bool operator()(std::string_view id, std::string& field) const {
    if (auto v = matches.text(id)) { field.assign(*v); return true; }
    return fail(id);
  }
  bool operator()(std::string_view id, bool& field) const {
    if (auto v = matches.flag(id)) { field = *v; return true; }
    return fail(id);
  }
  bool operator()(std::string_view id, std::uint64_t& field) const {
    if (auto v = matches.number(id)) { field = *v; return true; }
    return fail(id);
  }
  bool operator()(std::string_view id, std::uint32_t& field) const {
    // A value out of the field's range is not a value of this field's type.
    if (auto v = matches.number(id); v && *v <= std::numeric_limits<std::uint32_t>::max()) {
      field = static_cast<std::uint32_t>(*v);
      return true;
    }
    return fail(id);
  }
  bool operator()(std::string_view id, std::optional<std::string>& field) const {
    if (auto v = matches.text(id)) field.emplace(*v);
    return true;
  }
  bool operator()(std::string_view id, std::optional<std::uint64_t>& field) const {
    field = matches.number(id);
    return true;
  }
  bool operator()(std::string_view id, std::optional<std::filesystem::path>& field) const {
    if (auto v = matches.path(id)) field.emplace(std::string(*v));
    return true;
  }
  bool operator()(std::string_view id, std::vector<std::string>& field) const {
    const cmdline::WordRange words = matches.list(id);
    field.reserve(words.size());
    for (std::string_view word : words) field.emplace_back(word);
    return true;
  }
  bool operator()(std::string_view, LiveCommands& field) const {
    error = read_alternative(matches, field);
    return !error;
  }

  bool fail(std::string_view id) const {
    error = missing(id);
    return false;
  }
};

// Tries the alternatives of `Variant` in declaration order against the
// selected sub-command's name, and reads the first that matches straight into
// `out`: building the record in place saves moving it through the layers.
template <class Variant>
std::optional<ConversionError> read_alternative(MatchesView parent, Variant& out) {
  const std::optional<MatchesView> selected = parent.subcommand();
  if (!selected) return ConversionError{ErrorKind::CommandRequired, "a subcommand is required but one was not provided"};
  const std::string_view name = selected->name();
  std::optional<ConversionError> error;
  auto try_one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
    using Alternative = std::variant_alternative_t<I, typename Variant::variant>;
    if (!cmdline::same_name(Alternative::kCommand, name)) return false;
    Alternative& record = out.template emplace<I>();
    Alternative::fields(record, FieldReader{*selected, error});
    return true;
  };
  const bool found = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (try_one(std::integral_constant<std::size_t, I>{}) || ...);
  }(std::make_index_sequence<std::variant_size_v<typename Variant::variant>>{});
  if (!found)
    return ConversionError{ErrorKind::CommandNotRecognized, "the subcommand '" + std::string(name) + "' wasn't recognized"};
  return error;
}

template <class Variant>
std::expected<Variant, ConversionError> alternative_from_matches(MatchesView parent) {
  Variant out;
  if (auto error = read_alternative(parent, out)) return std::unexpected(std::move(*error));
  return out;
}

template <class Variant, std::size_t... I>
bool names_an_alternative(std::string_view name, std::index_sequence<I...>) noexcept {
  return (cmdline::same_name(std::variant_alternative_t<I, typename Variant::variant>::kCommand, name) || ...);
}

}  // namespace

bool is_command_name(std::string_view name) noexcept {
  return names_an_alternative<Commands>(name, std::make_index_sequence<std::variant_size_v<Commands::variant>>{});
}

std::expected<Commands, ConversionError> commands_from_matches(MatchesView root) {
  return alternative_from_matches<Commands>(root);
}

std::expected<LiveCommands, ConversionError> live_commands_from_matches(MatchesView live) {
  return alternative_from_matches<LiveCommands>(live);
}

std::expected<Cli, ConversionError> cli_from_matches(MatchesView root) {
  Cli cli;
  if (auto selected = root.subcommand(); selected && is_command_name(selected->name())) {
    if (auto error = read_alternative(root, cli.command.emplace())) return std::unexpected(std::move(*error));
  }
  return cli;
}

}  // namespace cli
