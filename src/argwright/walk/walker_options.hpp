// The walk's options: a long option, a short one, short ones run together,
// and the value each takes, attached or in the next word (see
// "argwright/walk/walker.hpp").
#pragma once

#include "argwright/walk/walker.hpp"

namespace argwright::detail {

// Whether an option word of `cmd` (or a global one above it) has the
// short name `c`: only such a word starting with a digit is an option.
template <bool kCompleting>
inline auto Parser<kCompleting>::declares_short(const Command& cmd, char c) const -> bool {
  const OptionWord letter{std::string_view(&c, 1), std::nullopt, false};
  return static_cast<bool>(lookup(cmd, letter));
}

// `lookup` past the command's own names: a flag's `--no-` name, and the
// global options of the commands above.
template <bool kCompleting>
auto Parser<kCompleting>::lookup_further(const Command& cmd, const OptionWord& option) const -> Found {
  if (const Arg* a = find_negated(cmd, option))
    return Found{a, depth_ - 1, true, static_cast<std::size_t>(a - cmd.arguments.data())};
  return lookup_global(option);
}

// The global options of the commands above the innermost one, nearest
// first, by name or by the `--no-` name of a negatable one.
template <bool kCompleting>
auto Parser<kCompleting>::lookup_global(const OptionWord& option) const -> Found {
  const auto found = [](const Arg& a, const Command& owner, std::size_t level, bool negated) {
    return Found{&a, level, negated, static_cast<std::size_t>(&a - owner.arguments.data())};
  };
  for (std::size_t level = depth_ - 1; level-- > 0;) {
    const Command& owner = *path_[level];
    for (const Arg& a : owner.arguments) {
      if (!a.is_global) continue;
      if (names_arg(a, option)) return found(a, owner, level, false);
      if (a.is_negatable && option.is_long && option.name.starts_with("no-") &&
          names_arg(a, OptionWord{option.name.substr(3), std::nullopt, true}))
        return found(a, owner, level, true);
    }
  }
  return {};
}

// `--name`, `--name=value` or `--name value`. Returns the last index consumed.
template <bool kCompleting>
inline auto Parser<kCompleting>::match_long(const Command& cmd, std::size_t i) -> Result<std::size_t> {
  const OptionWord option = split_option(words_[i]);
  const std::string_view name = option.name;
  const std::optional<std::string_view> inline_value = option.value;

  const Found found = lookup(cmd, option);
  if (found) [[likely]]
    return take_value(cmd, found, i, inline_value);
  if (is_help_option(option) || is_version_option(cmd, option)) {
    if (inline_value)
      return fault([=, this] {
        return unexpected_value(walked(), i, "--" + std::string(name), *inline_value);
      });
    return fault([=, this] { return name == "help" ? help_shown(walked()) : version_shown(walked()); });
  }
  return fault([=, this, &cmd] { return unknown_option(walked(), cmd, i, name); });
}

// `-x`, `-xvalue`, `-x=value` or `-x value`, or a flag followed by more
// short options (see `match_cluster`). Returns the last index consumed.
template <bool kCompleting>
inline auto Parser<kCompleting>::match_short(const Command& cmd, std::size_t i) -> Result<std::size_t> {
  const std::string_view word = words_[i];
  const OptionWord option = split_option(word);
  const std::optional<std::string_view> attached = option.value;
  const Found found = lookup(cmd, option);
  if (!found) {
    if (is_help_option(option) || is_version_option(cmd, option)) {
      // `-hV`: help and version end the parse at the first of them, whatever follows.
      if (attached && word[2] == '=')
        return fault([=, this] {
          return unexpected_value(walked(), i, std::string(word.substr(0, 2)), *attached);
        });
      return fault([=, this] {
        return is_help_option(option) ? help_shown(walked()) : version_shown(walked());
      });
    }
    // A letter no argument declares, the NUL byte included, is unknown;
    // in a word of several letters, that letter is blamed.
    if (attached && word[2] != '=')
      return fault([=, this, &cmd] { return unknown_letter(walked(), cmd, i, 1); });
    return fault([=, this, &cmd] { return unknown_option(walked(), cmd, i, {}); });
  }
  if (attached && !found.arg->takes_value() && word[2] != '=') return match_cluster(cmd, i);
  return take_value(cmd, found, i, attached);
}

// `-abc`, `-abo value`, `-aboVALUE`, `-abo=VALUE`: short options run
// together, read a letter at a time by the rules of `attached_value`. Only
// a word whose first letter is a flag with more letters after it comes
// here. Errors blame the letter at fault. Returns the last index consumed.
template <bool kCompleting>
auto Parser<kCompleting>::match_cluster(const Command& cmd, std::size_t i) -> Result<std::size_t> {
  const std::string_view word = words_[i];
  for (std::size_t pos = 1; pos < word.size(); ++pos) {
    const OptionWord option = short_letter(word, pos);
    const WordPart letter{pos, 1};
    const Found found = lookup(cmd, option);
    if (!found) {
      if (is_help_option(option) || is_version_option(cmd, option)) {
        if (const auto value = attached_value(word, pos, false))
          return fault([=, this] {
            return unexpected_value(walked(), i, "-" + std::string(option.name), *value, to_end(i, letter));
          });
        return fault([=, this] {
          return is_help_option(option) ? help_shown(walked()) : version_shown(walked());
        });
      }
      return fault([=, this, &cmd] { return unknown_letter(walked(), cmd, i, pos); });
    }
    const auto value = attached_value(word, pos, found.arg->takes_value());
    auto taken = take_value(cmd, found, i, value, letter);
    // An option that takes a value, or a flag given one, ends the word.
    if (!taken || found.arg->takes_value() || value) return taken;
  }
  return i;
}

// What the option `found` names, given in word `i`, takes: nothing for a
// flag or a count, else its value, attached to it (`attached`), the
// declared one of an option whose value is optional, or the next word. In
// a word of short options `letter` is the option's letter. Returns the last
// index consumed.
template <bool kCompleting>
inline auto Parser<kCompleting>::take_value(const Command& cmd, const Found& found, std::size_t i,
                                            std::optional<std::string_view> attached, WordPart letter)
    -> Result<std::size_t> {
  const Arg& arg = *found.arg;
  ArgMatch& slot = slot_of(found);
  if (!arg.takes_value()) {
    if (arg.kind == ArgKind::kSetTrue && arg.type != ValueType::kFlag)
      return fault([=, this, &arg] { return flag_not_flag_type(walked(), arg); });
    if (attached)
      return fault([=, this, &arg] {
        return unexpected_value(walked(), i, describe_arg(arg), *attached, to_end(i, letter));
      });
    if (arg.kind == ArgKind::kCount) {
      // A count stops at the largest that every count field holds.
      if (slot.number < std::numeric_limits<std::uint32_t>::max()) ++slot.number;
    } else {
      if (slot.source == Source::kCommandLine && !arg.is_negatable)
        return fault([=, this, &arg] { return used_twice(walked(), arg, i, letter); });
      slot.flag = !found.negated;
    }
    slot.source = Source::kCommandLine;
    slot.word = static_cast<std::uint32_t>(i);
    return i;
  }
  if (arg.kind != ArgKind::kAppend && slot.source == Source::kCommandLine)
    return fault([=, this, &arg] { return used_twice(walked(), arg, i, letter); });
  if constexpr (kCompleting) {
    // The value is due at the cursor: attached to the option word under
    // it, or the word after the option.
    if (i == end()) {
      if (attached) stop_at_value(cmd, arg, words_[i].size() - attached->size());
      return i;
    }
    if (!attached && !arg.has_missing_value && i + 1 == end()) {
      stop_at_value(cmd, arg, 0);
      return i + 1;
    }
  } else {
    (void)cmd;
  }
  std::size_t last = i;
  std::string_view value;
  if (attached) {
    value = *attached;
  } else if (arg.has_missing_value) {
    value = arg.missing_text;
  } else if (i + 1 < words_.size() &&
             (!looks_like_option(words_[i + 1]) || arg.takes_hyphen_values ||
              (is_signed_type(arg.type) && is_negative_number(words_[i + 1])))) {
    value = words_[++last];
  } else {
    return fault([=, this, &arg] { return value_missing(walked(), arg, i, letter); });
  }
  const auto invalid = [=, this, &arg] {
    return invalid_value(walked(), last, arg, value, last == i ? to_end(i, letter) : WordPart{});
  };
  if (arg.kind == ArgKind::kAppend) {
    if (!accepts(arg, value)) return fault(invalid);
    out_.append_value(slot, value);
    slot.source = Source::kCommandLine;
    slot.word = static_cast<std::uint32_t>(last);
  } else if (!read_value(slot, arg, value, last)) {
    return fault(invalid);
  }
  return last;
}

}  // namespace argwright::detail
