#include "argwright/render/layout.hpp"

#include <algorithm>

#include "argwright/text/escape.hpp"
#include "argwright/text/utf8.hpp"

namespace argwright {
namespace {

std::size_t width_of(const Word& word) {
  std::size_t width = 0;
  for (const Fragment& f : word.fragments) width += display_width(f.text);
  return width;
}

// Lines are built left to right; `column` is where the next text lands.
class LineWriter {
 public:
  LineWriter(std::string& out, Style style, std::size_t width, std::size_t column, std::size_t indent)
      : out_(out), style_(style), width_(width), column_(column), indent_(indent) {}

  std::size_t column() const { return column_; }

  void place(const Word& word, bool first) {
    const std::size_t width = width_of(word);
    if (word.breaks_line) new_line();
    // The first word keeps its gap: it continues what the caller wrote.
    std::size_t gap = fresh_ && !first ? 0 : word.gap;
    if (!fresh_ && column_ + gap + width > width_ && column_ + gap > indent_) {
      new_line();
      gap = 0;
    }
    out_.append(gap, ' ');
    column_ += gap;
    fresh_ = false;
    if (column_ + width <= width_) {
      for (const Fragment& f : word.fragments) append_styled(out_, style_, f.role, f.text);
      column_ += width;
      return;
    }
    split(word);
  }

 private:
  void new_line() {
    out_ += '\n';
    out_.append(indent_, ' ');
    column_ = indent_;
    fresh_ = true;
  }

  // A word wider than any line: as much as fits on each line, never
  // splitting a character.
  void split(const Word& word) {
    for (const Fragment& f : word.fragments) {
      std::size_t run = 0;  // start of the part of `f` not yet written
      std::size_t pos = 0;
      while (pos < f.text.size()) {
        const std::size_t length = std::max<std::size_t>(1, utf8::decode(f.text, pos).length);
        const std::size_t columns = display_width(std::string_view(f.text).substr(pos, length));
        if (column_ + columns > width_ && column_ > indent_) {
          append_styled(out_, style_, f.role, std::string_view(f.text).substr(run, pos - run));
          new_line();
          fresh_ = false;
          run = pos;
        }
        column_ += columns;
        pos += length;
      }
      append_styled(out_, style_, f.role, std::string_view(f.text).substr(run));
    }
  }

  std::string& out_;
  Style style_;
  std::size_t width_;
  std::size_t column_;
  std::size_t indent_;
  bool fresh_ = false;  // nothing written on the current line after its indent
};

}  // namespace

std::vector<Word> words_of(std::string_view text, Role role) {
  std::vector<Word> words;
  std::size_t gap = 0;
  bool breaks_line = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++gap;
      ++pos;
      continue;
    }
    if (text[pos] == '\n') {
      breaks_line = true;
      gap = 0;
      ++pos;
      continue;
    }
    const std::size_t end = std::min(text.find_first_of(" \n", pos), text.size());
    words.push_back(Word{{Fragment{std::string(text.substr(pos, end - pos)), role}}, gap, breaks_line});
    gap = 0;
    breaks_line = false;
    pos = end;
  }
  return words;
}

Word single_word(std::string text, Role role, std::size_t gap) {
  return Word{{Fragment{std::move(text), role}}, gap, false};
}

std::size_t append_wrapped(std::string& out, const std::vector<Word>& words, Style style, std::size_t width,
                           std::size_t column, std::size_t indent) {
  width = std::max(width, kMinimumWidth);
  LineWriter writer(out, style, width, column, std::min(indent, width / 2));
  bool first = true;
  for (const Word& word : words) {
    writer.place(word, first);
    first = false;
  }
  return writer.column();
}

std::size_t append_wrapped(std::string& out, std::span<const std::string> words, Style style, std::size_t width,
                           std::size_t column, std::size_t indent) {
  // ASCII words take a column a byte; when they fit on the line they are
  // written as the line writer would write them, without making words of
  // them: a usage line of an error message mostly fits.
  std::size_t end = column;
  bool ascii = true;
  for (const std::string& word : words) {
    end += 1 + word.size();
    for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  if (ascii && end <= std::max(width, kMinimumWidth)) {
    for (const std::string& word : words) {
      out += ' ';
      out += word;
    }
    return end;
  }
  std::vector<Word> split;
  split.reserve(words.size());
  for (const std::string& word : words) split.push_back(single_word(word, Role::kNone));
  return append_wrapped(out, split, style, width, column, indent);
}

}  // namespace argwright
