/*
 * Reads typed values out of the matches of one command and records values by hand into the
 * innermost one. Each typed read looks the id up, drops a slot that has no value, then checks the
 * recorded type, so a wrong type reads as nothing rather than as a converted value. The add calls
 * take slots from one pool that the commands along the path share, so a command's values must be
 * added before a sub-command below it is selected.
 */
#include "argwright/walk/matches.hpp"

namespace argwright {

const ArgMatch* MatchesView::find(std::string_view id) const noexcept {
  const auto& level = *level_;
  // A linear search in which the first slot wins: add does not refuse a repeated id, so a second
  // slot under it is never found here.
  for (std::size_t i = 0; i < level.arg_count; ++i)
    if (const ArgMatch& m = level.slots[i].value; same_name(m.id, id)) return &m;
  return nullptr;
}

namespace {
// A slot can exist without a value, as for an optional argument not given; defaults and
// environment values do count as present.
const ArgMatch* present(const ArgMatch* m) noexcept {
  return m != nullptr && m->source != Source::kAbsent ? m : nullptr;
}
}  // namespace

std::optional<std::string_view> MatchesView::text(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  // Lists made by add_list are kText as well, so the type alone does not tell them from a single
  // text.
  if (m == nullptr || m->type != ValueType::kText || m->is_list) return std::nullopt;
  return m->text;
}

std::optional<std::string_view> MatchesView::path(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  if (m == nullptr || m->type != ValueType::kPath) return std::nullopt;
  return m->text;
}

std::optional<std::uint64_t> MatchesView::number(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  if (m == nullptr || (m->type != ValueType::kU64 && m->type != ValueType::kU32)) return std::nullopt;
  return m->number;
}

std::optional<std::int64_t> MatchesView::integer(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  if (m == nullptr || m->is_list || (m->type != ValueType::kI64 && m->type != ValueType::kI32)) return std::nullopt;
  // Signed values are kept as their unsigned bit pattern: -1 is stored as 2^64 - 1 and this cast
  // restores it.
  return static_cast<std::int64_t>(m->number);
}

std::optional<double> MatchesView::decimal(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  if (m == nullptr || m->is_list || m->type != ValueType::kF64) return std::nullopt;
  // The slot keeps only the decimal's text, so each read parses it again.
  return parse_decimal(m->text);
}

std::optional<bool> MatchesView::flag(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  if (m == nullptr || m->type != ValueType::kFlag) return std::nullopt;
  return m->flag;
}

WordRange MatchesView::list(std::string_view id) const noexcept {
  const ArgMatch* m = present(find(id));
  if (m == nullptr || !m->is_list) return WordRange(matches_->words_, 0, 0);
  return values(*m);
}

ArgMatch* Matches::add(std::string_view id, ValueType type) noexcept {
  Level& level = *innermost_;
  // Compares with the end of the shared pool, not a per-command limit.
  if (level.slots + level.arg_count == slots_.data() + slots_.size()) return nullptr;
  // Pool slots start uninitialised, so construct_at must begin the value's lifetime before any
  // field is touched.
  ArgMatch& m = *std::construct_at(&level.slots[level.arg_count++].value, ArgMatch{.id = id,
               .type = type,
               .source = Source::kAbsent,
               .is_list = false,
               .flag = false,
               .word = 0,
               .number = 0,
               .text = {},
               .list_begin = 0,
               .list_end = 0,
               .is_chain = false});
  return &m;
}

ArgMatch* Matches::add_text(std::string_view id, std::string_view value) noexcept {
  ArgMatch* m = add(id, ValueType::kText);
  // Without a source other than kAbsent, the typed reads would treat the slot as empty.
  if (m != nullptr) { m->source = Source::kCommandLine; m->text = value; }
  return m;
}

ArgMatch* Matches::add_path(std::string_view id, std::string_view value) noexcept {
  ArgMatch* m = add(id, ValueType::kPath);
  if (m != nullptr) { m->source = Source::kCommandLine; m->text = value; }
  return m;
}

ArgMatch* Matches::add_number(std::string_view id, ValueType type, std::uint64_t value) noexcept {
  ArgMatch* m = add(id, type);
  if (m != nullptr) { m->source = Source::kCommandLine; m->number = value; }
  return m;
}

ArgMatch* Matches::add_flag(std::string_view id, bool value) noexcept {
  ArgMatch* m = add(id, ValueType::kFlag);
  if (m != nullptr) { m->source = Source::kCommandLine; m->flag = value; }
  return m;
}

// The range is half-open over word indices and is not checked: begin 2 and end 5 give words 2, 3
// and 4.
ArgMatch* Matches::add_list(std::string_view id, std::size_t begin, std::size_t end) noexcept {
  ArgMatch* m = add(id, ValueType::kText);
  if (m != nullptr) {
    m->source = Source::kCommandLine;
    m->is_list = true;
    m->list_begin = static_cast<std::uint32_t>(begin);
    m->list_end = static_cast<std::uint32_t>(end);
  }
  return m;
}


}  // namespace argwright
