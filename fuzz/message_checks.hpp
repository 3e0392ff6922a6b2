// Checks of an error's message that hold for every grammar: shared by the
// fuzz targets, which abort on the first broken one with what it broke.
//
//  - a message is non-empty, valid UTF-8 without ESC, what render(kPlain)
//    gives and what render(kAnsi) gives once its colour codes are removed;
//    its debug string is one line;
//  - a usage error has the shape of its kind: its detail first, the hint
//    last; the word it blames (or the letters of it) stands under the carets
//    exactly as the escaping renders it; every tip is one of the known tips
//    (a similar command, argument or value, a value that needs `=` or `--`,
//    a letter no short option has, an option of a command above),
//    quoting the words it names as the escaping renders them. A user's word
//    read as a template ("{}", "%s") breaks one of these.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/ansi.hpp"
#include "argwright/errors/error.hpp"
#include "argwright/text/escape.hpp"
#include "argwright/text/utf8.hpp"

namespace fuzz_checks {

[[noreturn]] inline void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

inline void require(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

// Written apart from the library's decoder so that it checks that one too.
inline bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) { length = 2; min = 0x80; cp = lead & 0x1Fu; }
    else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; min = 0x800; cp = lead & 0x0Fu; }
    else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; min = 0x10000; cp = lead & 0x07u; }
    else return false;
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

inline bool has_control(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

inline std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// A word as the context line shows it.
inline std::string context_form(std::string_view word) {
  const std::string shown = argwright::display_word(word);
  const bool quoted = word.empty() || word.find_first_of(" \t") != std::string_view::npos;
  return quoted ? "\"" + shown + "\"" : shown;
}

// The context line and the caret line under it: the carets cover exactly
// the blamed word, or the blamed letters of it. Returns the caret line's
// index.
inline std::size_t check_context(std::string_view message, std::string_view word, argwright::WordPart part) {
  const std::vector<std::string_view> lines = lines_of(message);
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string_view carets = lines[n];
    const std::size_t first = carets.find_first_not_of(' ');
    // The context line holds at least two words, so it is never carets alone.
    if (first == std::string_view::npos || first < 2 || carets[first] != '^' ||
        carets.find_first_not_of('^', first) != std::string_view::npos)
      continue;
    const std::string_view context = lines[n - 1].substr(2);
    // The byte at which the column of the first caret begins.
    std::size_t offset = 0;
    std::size_t column = 0;
    while (offset < context.size() && column < first - 2) {
      const std::size_t length = std::max<std::size_t>(1, argwright::utf8::decode(context, offset).length);
      column += argwright::display_width(context.substr(offset, length));
      offset += length;
    }
    const std::string expected =
        part.length == 0 ? context_form(word) : argwright::display_word(word.substr(part.offset, part.length));
    require(column == first - 2 && context.substr(offset).starts_with(expected),
            "the carets stand under the blamed word as the escaping renders it", message);
    require(carets.size() - first == argwright::display_width(expected), "the carets are as wide as the word",
            message);
    return n;
  }
  fail("an error that blames a word shows it under carets", message);
}

// The lines where tips stand: after `start`, up to the usage line. The
// program name is the user's too, and the context and usage lines show it,
// so a name such as "  tip: ..." must not be read as a tip.
inline std::vector<std::string_view> tip_lines(std::string_view message, std::size_t start) {
  const std::vector<std::string_view> lines = lines_of(message);
  std::vector<std::string_view> tips;
  for (std::size_t n = start; n < lines.size() && !lines[n].starts_with("Usage: "); ++n)
    if (lines[n].starts_with("  tip:")) tips.push_back(lines[n]);
  return tips;
}

// The tip of a letter no short option has: "'-x' is not an option of
// 'tool sub', whose short options are '-a', '-h' and '-V'", the letter as
// the carets show it and help's '-h' always among the options listed.
inline bool is_unknown_letter_tip(std::string_view line, std::string_view letters) {
  const std::string lead = "  tip: '-" + argwright::display_word(letters) + "' is not an option of '";
  return (line.starts_with(lead) && line.find("', whose short options are ") != std::string_view::npos) ||
         (line.starts_with("  tip: '") && line.ends_with("' has no short options"));
}

// The tip of an option given after a sub-command of the command that
// declares it: "'-v' is an option of 'tool remote': give it before 'add'".
inline bool is_owner_tip(std::string_view line) {
  return line.starts_with("  tip: '-") && line.find("' is an option of '") != std::string_view::npos &&
         line.find("': give it before '") != std::string_view::npos && line.ends_with("'");
}

// The tip of an option that a command above declares: "'-v' is an option
// of 'tool remote': give it before 'add'".
inline bool is_owner_tip(std::string_view line, std::string_view option) {
  const std::string lead = "  tip: '" + std::string(option) + "' is an option of '";
  return line.starts_with(lead) && line.find("': give it before '") != std::string_view::npos && line.ends_with("'");
}

// Every tip line is one of the tips the parser gives, with the words it
// quotes as the escaping renders them.
inline void check_tips(const argwright::Error& error, const std::vector<std::string>& words, std::size_t index,
                       std::size_t caret_line) {
  std::vector<std::string> known;
  for (const std::string& s : error.suggestions()) {
    known.push_back("  tip: a similar subcommand exists: '" + s + "'");
    known.push_back("  tip: a similar argument exists: '" + s + "'");
    known.push_back("  tip: a similar value exists: '" + s + "'");
    if (index + 1 < words.size()) {
      const std::string next = argwright::display_word(words[index + 1]);
      if (s.ends_with("=" + next)) known.push_back("  tip: to pass '" + next + "' as the value, use '" + s + "'");
    }
  }
  const std::string word = argwright::display_word(words[index]);
  known.push_back("  tip: to pass '" + word + "' as a value, use '-- " + word + "'");
  const argwright::WordPart part = error.word_part();
  // An option of a command above, given below it, names the option as the carets show it.
  const std::string option =
      part.length != 0 ? "-" + argwright::display_word(std::string_view(words[index]).substr(part.offset, part.length))
                       : argwright::display_word(std::string_view(words[index]).substr(0, words[index].find('=')));
  for (std::string_view line : tip_lines(error.message(), caret_line + 1)) {
    if (part.length != 0 && is_unknown_letter_tip(line, std::string_view(words[index]).substr(part.offset, part.length)))
      continue;
    if (is_owner_tip(line, option)) continue;
    require(std::find(known.begin(), known.end(), line) != known.end(), "a tip is one of the known tips",
            error.message());
  }
}

inline void check_usage_error(const argwright::Error& error, const std::vector<std::string>& words) {
  const std::string& message = error.message();
  require(message.starts_with("error: " + error.detail() + "\n"), "a usage error starts with its detail", message);
  require(message.ends_with("\n\nFor more information, try '--help'.\n"), "a usage error ends with the hint",
          message);
  const auto index = error.word_index();
  if (!index || *index == 0 || *index >= words.size()) {
    require(tip_lines(message, 1).empty(), "a tip comes with a blamed word", message);
    return;
  }
  check_tips(error, words, *index, check_context(message, words[*index], error.word_part()));
  const argwright::WordPart part = error.word_part();
  require(part.length == 0 || part.offset + part.length <= words[*index].size(), "the blamed letters are in the word",
          message);
  if (part.length != 0) return;
  const std::string word = argwright::display_word(words[*index]);
  if (error.kind() == argwright::ErrorKind::CommandNotRecognized)
    require(error.detail() == "unrecognized subcommand '" + word + "'", "an unknown command is quoted", message);
  if (error.detail().starts_with("unexpected argument"))
    require(error.detail() == "unexpected argument '" + word + "' found", "an unexpected argument is quoted", message);
}

// Every error: its message, its renderings and, for a usage error, its shape.
inline void check_error(const argwright::Error& error, const std::vector<std::string>& words) {
  require(error.kind() <= argwright::ErrorKind::ArgumentConflict, "the error kind is one of the enumerators");
  const std::string& message = error.message();
  require(!message.empty(), "an error message is not empty");
  require(message.find('\x1b') == std::string::npos, "a plain message has no ESC", message);
  require(valid_utf8(message), "an error message is valid UTF-8", message);
  require(error.render(argwright::Style::kPlain) == message, "render(kPlain) is the message", message);
  const std::string ansi = error.render(argwright::Style::kAnsi);
  require(test_support::strip_ansi(ansi) == message, "render(kAnsi) is the message with colour", ansi);
  const std::string debug = error.debug_string();
  require(!debug.empty() && debug.find('\n') == std::string::npos, "the debug string is one line", debug);
  require(valid_utf8(debug), "the debug string is valid UTF-8", debug);
  if (const auto index = error.word_index()) require(*index < words.size(), "the blamed word is in the list");
  if (error.kind() >= argwright::ErrorKind::CommandNotRecognized &&
      error.kind() != argwright::ErrorKind::GrammarInvalid)
    check_usage_error(error, words);
}

}  // namespace fuzz_checks
