/*
 * Builds the data an error carries; the text is laid out elsewhere, from these parts. The
 * factories `help`, `version` and `usage` go through the private constructor, which allocates the
 * parts and copies the program and command names, and then each fills in its own fields. `usage`
 * also picks the excerpt of the command line and escapes its words. A null `parts_` marks a
 * moved-from error: copying, reading and `with_tip` each allow for it.
 */
#include "argwright/errors/error.hpp"

#include <algorithm>
#include <utility>

#include "argwright/text/escape.hpp"

namespace argwright {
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

// `part` must lie within `word`, since `substr` throws for a start past the end; `usage` tests
// this first. For "-abx" with offset 3 and length 1 the pieces are "-ab", "x" and "". Quotes go to
// the outer pieces, so the carets under `part` don't cover them.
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
    case ErrorKind::ArgumentConflict: return "ArgumentConflict";
  }
  // Reached only by a value outside the enum. Without a `default`, compilers can warn when a new
  // kind has no case.
  return "Unknown";
}


Error::Error(ErrorKind kind, const CommandPath& path) : kind_(kind), parts_(std::make_unique<Parts>()) {
  parts_->program_ = path.program;
  parts_->command_names_.reserve(path.depth);
  for (std::size_t i = 0; i < path.depth; ++i) parts_->command_names_.emplace_back(path.commands[i].name);
}

Error::Error(const Error& other)
    : kind_(other.kind_),
      parts_(other.parts_ ? std::make_unique<Parts>(*other.parts_) : nullptr) {}

Error& Error::operator=(const Error& other) {
  // The copy is made before anything is replaced, so an allocation that throws leaves this error
  // as it was.
  if (this != &other) *this = Error(other);
  return *this;
}

Error::~Error() = default;

const Error::Parts& Error::parts() const noexcept {
  // One shared empty object, so references and spans handed out by the accessors of a moved-from
  // error stay valid.
  static const Parts kNone;
  return parts_ ? *parts_ : kNone;
}

Error Error::help(ErrorKind kind, const CommandPath& path) {
  Error e(kind, path);
  e.parts_->help_ = help_document(path);
  return e;
}

Error Error::version(const CommandPath& path) {
  Error e(ErrorKind::VersionShown, path);
  e.parts_->version_ = render_version(path);
  return e;
}

Error Error::usage(ErrorKind kind, std::string detail, const CommandPath& path, std::optional<std::size_t> word_index,
                   ArgList words, WordPart part) {
  Error e(kind, path);
  e.parts_->detail_ = std::move(detail);
  if (path.depth > 0) e.parts_->usage_ = usage_words(path);
  // Index 0, the program's own place, and an index past the end get no excerpt; the last branch
  // still records them.
  if (word_index && *word_index < words.size() && *word_index > 0) {
    const std::size_t index = *word_index;
    e.parts_->word_index_ = index;
    // Index 7 starts at word 3 and marks words as left out; index 5 or less starts at 1, as word 0
    // is shown through `path.program`.
    const std::size_t first = index > kContextWords ? index - kContextWords : 1;
    e.parts_->context_program_ = path.program;
    e.parts_->context_elided_before_ = first > 1;
    for (std::size_t i = first; i < index; ++i) e.parts_->context_before_.push_back(context_word(words[i]));
    const std::string_view word = words[index];
    // A part covering the whole word is treated as no part, so `word_part_` keeps length 0.
    if (part.length != 0 && part.offset + part.length <= word.size() && part.length < word.size()) {
      SplitWord split = split_context_word(word, part);
      e.parts_->word_part_ = part;
      e.parts_->context_word_before_ = std::move(split.before);
      e.parts_->context_word_ = std::move(split.part);
      e.parts_->context_word_after_ = std::move(split.after);
    } else {
      e.parts_->context_word_ = context_word(word);
    }
    const std::size_t last = std::min(words.size(), index + 1 + kContextWords);
    for (std::size_t i = index + 1; i < last; ++i) e.parts_->context_after_.push_back(context_word(words[i]));
    e.parts_->context_elided_after_ = last < words.size();
  } else if (word_index) {
    e.parts_->word_index_ = word_index;
  }
  return e;
}

Error& Error::with_tip(std::string lead, std::string suggestion, std::string trail) {
  if (!parts_) parts_ = std::make_unique<Parts>();
  // Copied here before the next line moves `suggestion` away.
  if (!suggestion.empty()) parts_->suggestions_.push_back(suggestion);
  parts_->tips_.push_back(Tip{std::move(lead), std::move(suggestion), std::move(trail)});
  return *this;
}

}  // namespace argwright
