// How an error reads: its parts laid out for a width and a style.
#include <algorithm>
#include <utility>

#include "argwright/errors/error.hpp"
#include "argwright/render/help.hpp"
#include "argwright/render/layout.hpp"
#include "argwright/text/escape.hpp"
#include "argwright/text/utf8.hpp"

namespace argwright {
namespace {

// Where the later lines of a wrapped headline or tip start: under the text
// after "error: " and "  tip: ".
constexpr std::size_t kHangingIndent = 7;

// Room a usage error's text is given up front: most messages fit, so it
// is written without growing.
constexpr std::size_t kReservedMessage = 320;

// Columns of an escaped text; ASCII, as most of it is, takes one a byte.
std::size_t columns(std::string_view text) noexcept {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return display_width(text);
  return text.size();
}

// Words of a message line for wrapping: split at blanks, except inside a
// quoted word ('like this one'), which is kept whole. A quote opens at the
// start of a word and closes before a blank, the end, or punctuation.
std::vector<Word> quote_aware_words(const std::vector<Fragment>& fragments) {
  std::vector<Word> words;
  std::size_t gap = 0;
  bool in_word = false;
  bool in_quote = false;
  // The characters in order, with the fragment each comes from.
  std::vector<std::pair<char, Role>> chars;
  for (const Fragment& f : fragments)
    for (char c : f.text) chars.emplace_back(c, f.role);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto [c, role] = chars[i];
    if (c == ' ' && !in_quote) {
      ++gap;
      in_word = false;
      continue;
    }
    if (!in_word) {
      words.push_back(Word{{}, gap, false});
      gap = 0;
      in_word = true;
      if (c == '\'') in_quote = true;
    } else if (c == '\'' && in_quote) {
      const char next = i + 1 < chars.size() ? chars[i + 1].first : ' ';
      if (next == ' ' || next == ':' || next == ',' || next == '.' || next == ';' || next == ')') in_quote = false;
    }
    std::vector<Fragment>& pieces = words.back().fragments;
    if (pieces.empty() || pieces.back().role != role) pieces.push_back(Fragment{{}, role});
    pieces.back().text += c;
  }
  return words;
}

// The longest start of an escaped text that takes at most `columns`,
// never splitting a character.
std::string cut_to_width(std::string_view text, std::size_t columns) {
  std::size_t pos = 0;
  std::size_t used = 0;
  while (pos < text.size()) {
    const std::size_t length = std::max<std::size_t>(1, utf8::decode(text, pos).length);
    const std::size_t w = display_width(text.substr(pos, length));
    if (used + w > columns) break;
    used += w;
    pos += length;
  }
  return std::string(text.substr(0, pos));
}

}  // namespace

std::string Error::message() const { return render(Style::kPlain); }

std::string Error::render(Style style) const {
  if (parts().help_) return render_help(*parts().help_, style, kMessageWidth);
  if (kind_ == ErrorKind::VersionShown) return parts().version_;
  return render_usage_error(style, kMessageWidth, false);
}

std::string Error::render(Style style, std::size_t width) const {
  if (parts().help_) return render_help(*parts().help_, style, width);
  if (kind_ == ErrorKind::VersionShown) return parts().version_;
  return render_usage_error(style, width, true);
}

std::string Error::render_usage_error(Style style, std::size_t width, bool fit) const {
  width = std::max(width, kMinimumWidth);
  std::string out;
  out.reserve(kReservedMessage);
  append_head(out, style, width, fit);
  if (!parts().tips_.empty()) {
    out += '\n';
    for (const Tip& tip : parts().tips_) append_tip(out, tip, style, width, fit);
  }
  append_tail(out, style, width, fit);
  return out;
}

void Error::append_head(std::string& out, Style style, std::size_t width, bool fit) const {
  append_styled(out, style, Role::kErrorLabel, "error:");
  out += ' ';
  if (fit) {
    append_wrapped(out, quote_aware_words({Fragment{parts().detail_, Role::kNone}}), style, width, kHangingIndent,
                   kHangingIndent);
  } else {
    out += parts().detail_;
  }
  out += '\n';
  if (!parts().context_word_.empty()) append_excerpt(out, style, width, fit);
}

void Error::append_tip(std::string& out, const Tip& tip, Style style, std::size_t width, bool fit) {
  out += "  tip: ";
  if (fit) {
    const std::vector<Word> words = quote_aware_words(
        {Fragment{tip.lead, Role::kNone}, Fragment{tip.suggestion, Role::kValid}, Fragment{tip.trail, Role::kNone}});
    append_wrapped(out, words, style, width, kHangingIndent, kHangingIndent);
  } else {
    out += tip.lead;
    append_styled(out, style, Role::kValid, tip.suggestion);
    out += tip.trail;
  }
  out += '\n';
}

void Error::append_tail(std::string& out, Style style, std::size_t width, bool fit) const {
  if (!parts().usage_.empty()) {
    out += '\n';
    append_usage(out, parts().usage_, style, width);
  }
  out += '\n';
  constexpr std::string_view kLead = "For more information, try '";
  constexpr std::string_view kHelp = "--help";
  constexpr std::string_view kTrail = "'.";
  if (fit) {
    const std::vector<Fragment> closing = {Fragment{std::string(kLead), Role::kNone},
                                           Fragment{std::string(kHelp), Role::kLiteral},
                                           Fragment{std::string(kTrail), Role::kNone}};
    append_wrapped(out, quote_aware_words(closing), style, width, 0, 2);
  } else {
    out += kLead;
    append_styled(out, style, Role::kLiteral, kHelp);
    out += kTrail;
  }
  out += '\n';
}

// The excerpt and its carets. Laid out for a width, it is the widest window
// of words around the offending one that fits, growing one word at a time on
// alternate sides, nearest first; the program name goes first when it fits,
// and "..." stands for words left out. A word too wide even alone is cut,
// with "..." after what is shown of it.
void Error::append_excerpt(std::string& out, Style style, std::size_t width, bool fit) const {
  const std::size_t before_count = parts().context_before_.size();
  const std::size_t after_count = parts().context_after_.size();
  const std::size_t room = width - 2;  // the excerpt is indented by two
  Window window{before_count, after_count, true};
  std::string cut;  // the offending word when it alone is too wide
  std::string_view word = parts().context_word_;
  if (fit && excerpt_width(window, word) > room) {
    window = Window{0, 0, true};
    if (excerpt_width(window, word) > room) window.program = false;
    if (excerpt_width(window, word) > room) {
      const std::size_t markers = excerpt_width(window, "");
      cut = cut_to_width(word, room > markers + 3 ? room - markers - 3 : 1) + "...";
      word = cut;
    }
    // Nearest words first, before the word then after it, while they fit.
    bool grew = true;
    while (grew) {
      grew = false;
      if (window.before < before_count) {
        Window wider = window;
        ++wider.before;
        if (excerpt_width(wider, word) <= room) {
          window = wider;
          grew = true;
        }
      }
      if (window.after < after_count) {
        Window wider = window;
        ++wider.after;
        if (excerpt_width(wider, word) <= room) {
          window = wider;
          grew = true;
        }
      }
    }
  }
  out += "\n  ";
  const std::size_t before_start = out.size();
  append_before(out, window);
  const std::size_t before_columns = columns(std::string_view(out).substr(before_start));
  append_styled(out, style, Role::kInvalid, word);
  append_after(out, window);
  out += "\n  ";
  out.append(before_columns, ' ');
  const std::size_t carets = columns(word);
  if (style == Style::kPlain) {
    out.append(carets, '^');
  } else {
    append_styled(out, style, Role::kInvalid, std::string(carets, '^'));
  }
  out += '\n';
}

void Error::append_before(std::string& out, const Window& window) const {
  const std::size_t start = out.size();
  if (window.program) out += parts().context_program_;
  const bool left_out = window.before < parts().context_before_.size() || parts().context_elided_before_ || !window.program;
  if (left_out) out += out.size() == start ? "..." : " ...";
  for (std::size_t i = parts().context_before_.size() - window.before; i < parts().context_before_.size(); ++i) {
    out += ' ';
    out += parts().context_before_[i];
  }
  out += ' ';
  // The letters of the offending word around the part at fault stand with
  // the words beside them, so the carets fall under the part alone.
  out += parts().context_word_before_;
}

void Error::append_after(std::string& out, const Window& window) const {
  out += parts().context_word_after_;
  for (std::size_t i = 0; i < window.after; ++i) {
    out += ' ';
    out += parts().context_after_[i];
  }
  if (window.after < parts().context_after_.size() || parts().context_elided_after_) out += " ...";
}

std::size_t Error::excerpt_width(const Window& window, std::string_view word) const {
  std::string line;
  append_before(line, window);
  const std::size_t before = columns(line);
  line.clear();
  append_after(line, window);
  return before + columns(word) + columns(line);
}

std::string Error::debug_string() const {
  std::string out = "Error { kind: ";
  out += to_string(kind_);
  out += ", word: ";
  out += parts().word_index_ ? "Some(" + std::to_string(*parts().word_index_) + ")" : std::string("None");
  out += ", detail: ";
  // Qualified: where <iomanip> is in sight (the two-file drop-in puts every
  // source in one unit), std::quoted would win by argument-dependent lookup.
  out += argwright::quoted(parts().detail_);
  out += ", message: ";
  out += argwright::quoted(message());
  out += " }";
  return out;
}

}  // namespace argwright
