#include "cmdline/error.hpp"

#include <utility>

#include "cmdline/escape.hpp"

namespace cmdline {
namespace {

// Words shown on each side of the offending word.
constexpr std::size_t kContextWords = 4;

// A word of the command line as the context line shows it: empty words and
// words with blanks in quotes, so that the line reads unambiguously.
std::string context_word(std::string_view word) {
  bool needs_quotes = word.empty();
  for (char c : word)
    if (c == ' ' || c == '\t') needs_quotes = true;
  std::string shown = display_word(word);
  return needs_quotes ? "\"" + shown + "\"" : shown;
}

// A word with a part at fault, as the context line shows it: the letters
// before the part, the part, and the letters after it. Together they read as
// `context_word` of the whole word does, but for a word longer than
// display_word shows, each piece is shortened on its own.
struct SplitWord {
  std::string before;
  std::string part;
  std::string after;
};

SplitWord split_context_word(std::string_view word, WordPart part) {
  const bool needs_quotes = word.find_first_of(" \t") != std::string_view::npos;
  const std::string quote = needs_quotes ? "\"" : "";
  const std::string_view rest = word.substr(part.offset + part.length);
  return SplitWord{quote + display_word(word.substr(0, part.offset)), display_word(word.substr(part.offset, part.length)),
                   (rest.empty() ? std::string() : display_word(rest)) + quote};
}

}  // namespace

std::string_view to_string(ErrorKind kind) noexcept {
  switch (kind) {
    case ErrorKind::HelpOnEmptyInput: return "HelpOnEmptyInput";
    case ErrorKind::HelpShown: return "HelpShown";
    case ErrorKind::VersionShown: return "VersionShown";
    case ErrorKind::CommandNotRecognized: return "CommandNotRecognized";
    case ErrorKind::ArgumentNotRecognized: return "ArgumentNotRecognized";
    case ErrorKind::RequiredValueMissing: return "RequiredValueMissing";
    case ErrorKind::ValueInvalid: return "ValueInvalid";
    case ErrorKind::CommandRequired: return "CommandRequired";
    case ErrorKind::GrammarInvalid: return "GrammarInvalid";
  }
  return "Unknown";
}


Error::Error(ErrorKind kind, const CommandPath& path) : kind_(kind), program_(path.program) {
  command_names_.reserve(path.depth);
  for (std::size_t i = 0; i < path.depth; ++i) command_names_.emplace_back(path.commands[i].name);
}

Error Error::help(ErrorKind kind, const CommandPath& path) {
  Error e(kind, path);
  e.help_ = help_document(path);
  e.message_ = render_help(*e.help_, Style::kPlain, kMessageWidth);
  return e;
}

Error Error::version(const CommandPath& path) {
  Error e(ErrorKind::VersionShown, path);
  e.message_ = render_version(path);
  return e;
}

Error Error::usage(ErrorKind kind, std::string detail, const CommandPath& path, std::optional<std::size_t> word_index,
                   ArgList words, WordPart part) {
  Error e(kind, path);
  e.detail_ = std::move(detail);
  if (path.depth > 0) e.usage_ = usage_words(path);
  if (word_index && *word_index < words.size() && *word_index > 0) {
    const std::size_t index = *word_index;
    e.word_index_ = index;
    const std::size_t first = index > kContextWords ? index - kContextWords : 1;
    e.context_before_ = path.program;
    if (first > 1) e.context_before_ += " ...";
    for (std::size_t i = first; i < index; ++i) {
      e.context_before_ += ' ';
      e.context_before_ += context_word(words[i]);
    }
    e.context_before_ += ' ';
    const std::string_view word = words[index];
    if (part.length != 0 && part.offset + part.length <= word.size() && part.length < word.size()) {
      SplitWord split = split_context_word(word, part);
      e.word_part_ = part;
      e.context_before_ += split.before;
      e.context_word_ = std::move(split.part);
      e.context_after_ = std::move(split.after);
    } else {
      e.context_word_ = context_word(word);
    }
    const std::size_t last = std::min(words.size(), index + 1 + kContextWords);
    for (std::size_t i = index + 1; i < last; ++i) {
      e.context_after_ += ' ';
      e.context_after_ += context_word(words[i]);
    }
    if (last < words.size()) e.context_after_ += " ...";
  } else if (word_index) {
    e.word_index_ = word_index;
  }
  e.message_ = e.render(Style::kPlain, kMessageWidth);
  return e;
}

Error& Error::with_tip(std::string lead, std::string suggestion, std::string trail) {
  if (!suggestion.empty()) suggestions_.push_back(suggestion);
  tips_.push_back(Tip{std::move(lead), std::move(suggestion), std::move(trail)});
  message_ = render(Style::kPlain, kMessageWidth);
  return *this;
}

std::string Error::render(Style style, std::size_t width) const {
  if (help_) return render_help(*help_, style, width);
  if (kind_ == ErrorKind::VersionShown) return message_;
  std::string out;
  append_styled(out, style, Role::kErrorLabel, "error:");
  out += ' ';
  out += detail_;
  out += '\n';
  if (!context_word_.empty()) {
    out += "\n  ";
    out += context_before_;
    append_styled(out, style, Role::kInvalid, context_word_);
    out += context_after_;
    out += "\n  ";
    out.append(display_width(context_before_), ' ');
    append_styled(out, style, Role::kInvalid, std::string(display_width(context_word_), '^'));
    out += '\n';
  }
  if (!tips_.empty()) {
    out += '\n';
    for (const Tip& tip : tips_) {
      out += "  tip: ";
      out += tip.lead;
      append_styled(out, style, Role::kValid, tip.suggestion);
      out += tip.trail;
      out += '\n';
    }
  }
  // The context line and the tips are not wrapped: the carets must stay
  // under their word, and the words a tip quotes are shown whole.
  if (!usage_.empty()) {
    out += '\n';
    append_usage(out, usage_, style, width);
  }
  out += "\nFor more information, try '";
  append_styled(out, style, Role::kLiteral, "--help");
  out += "'.\n";
  return out;
}

std::string Error::debug_string() const {
  std::string out = "Error { kind: ";
  out += to_string(kind_);
  out += ", word: ";
  out += word_index_ ? "Some(" + std::to_string(*word_index_) + ")" : std::string("None");
  out += ", detail: ";
  out += quoted(detail_);
  out += ", message: ";
  out += quoted(message_);
  out += " }";
  return out;
}

}  // namespace cmdline
