// libFuzzer target: arbitrary argument lists through cli::parse_args.
//
// Input format: words terminated by NUL bytes, the last one possibly
// unterminated; a 0x01 byte takes the next byte literally, so a word can hold
// NUL and 0x01 too. "" is the empty list, "\0" one empty word, and every list
// of byte strings has an encoding, while dictionary words still splice in
// as they are.
//
// Checked on every input:
//  - the span, vector and (where no word holds a NUL) argv overloads agree;
//  - a success has a command, and its text form is valid UTF-8 on one line
//    with no control characters;
//  - an error has a non-empty plain message that is valid UTF-8 without ESC,
//    which is what render(kPlain) gives and what render(kAnsi) gives once its
//    colour codes are removed; its debug string is one line;
//  - a success round-trips: cli::to_args of its record gives words without
//    NUL that parse to an equal record, or, when a parsed value holds a NUL
//    byte (which no argv word can carry), an error that names the field.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/ansi.hpp"
#include "cli/cli.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "invariant broken: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void require(bool holds, const char* what, std::string_view detail = {}) {
  if (!holds) fail(what, detail);
}

std::vector<std::string> decode(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words;
  std::string word;
  bool open = false;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t byte = data[i];
    if (byte == 0x01) {
      if (++i == size) break;
      byte = data[i];
    } else if (byte == 0x00) {
      words.push_back(std::move(word));
      word.clear();
      open = false;
      continue;
    }
    word.push_back(static_cast<char>(byte));
    open = true;
  }
  if (open) words.push_back(std::move(word));
  return words;
}

// Written apart from the library's decoder so that it checks that one too.
bool valid_utf8(std::string_view text) {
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

bool has_control(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}


using Result = std::expected<cli::Cli, cli::ParseError>;

// One line that identifies the outcome, for comparing overloads.
std::string outcome(const Result& result) {
  if (!result) return "error " + result.error().message();
  return result->command ? "ok " + cli::to_text(*result->command) : std::string("ok without command");
}

void check(const Result& result, std::size_t word_count) {
  if (result) {
    require(result->command.has_value(), "a success has a command");
    const std::string text = cli::to_text(*result->command);
    require(!text.empty(), "the text form is not empty");
    require(valid_utf8(text), "the text form is valid UTF-8", text);
    require(!has_control(text), "the text form is one line without control characters", text);
    return;
  }
  const cli::ParseError& error = result.error();
  require(error.kind() <= cli::ErrorKind::CommandRequired, "the error kind is one of the enumerators");
  const std::string& message = error.message();
  require(!message.empty(), "an error message is not empty");
  require(message.find('\x1b') == std::string::npos, "a plain message has no ESC", message);
  require(valid_utf8(message), "an error message is valid UTF-8", message);
  require(error.render(cmdline::Style::kPlain) == message, "render(kPlain) is the message", message);
  const std::string ansi = error.render(cmdline::Style::kAnsi);
  require(test_support::strip_ansi(ansi) == message, "render(kAnsi) is the message with colour", ansi);
  const std::string debug = error.debug_string();
  require(!debug.empty() && debug.find('\n') == std::string::npos, "the debug string is one line", debug);
  require(valid_utf8(debug), "the debug string is valid UTF-8", debug);
  if (const auto index = error.word_index()) require(*index < word_count, "the blamed word is in the list");
}

// The round trip. Parsing admits one value that no argument list for exec
// can carry: a text or path holding NUL, taken from a vector of strings.
void check_round_trip(const cli::Commands& command, const std::vector<std::string>& words) {
  const auto args = cli::to_args(command);
  if (!args) {
    bool input_has_nul = false;
    for (const std::string& word : words) input_has_nul = input_has_nul || word.find('\0') != std::string::npos;
    if (!input_has_nul) fail("to_args writes every record parsed from words without NUL", args.error().message());
    require(!args.error().field.empty(), "to_args names the field it cannot write", args.error().message());
    return;
  }
  std::string shown;
  for (const std::string& word : *args) {
    require(word.find('\0') == std::string::npos, "to_args gives no word holding NUL");
    shown += cli::to_text(word) + " ";
  }
  const Result again = cli::parse_args(*args);
  if (!again) fail("to_args gives words that parse", shown + "-> " + again.error().debug_string());
  if (again->command != command)
    fail("to_args gives words that parse to the same record",
         cli::to_text(command) + "\n" + shown + "\n-> " + (again->command ? cli::to_text(*again->command) : "none"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = decode(data, size);
  const std::vector<std::string_view> views(words.begin(), words.end());

  const Result from_span = cli::parse_args(std::span<const std::string_view>(views));
  check(from_span, words.size());
  const std::string expected = outcome(from_span);
  if (from_span && from_span->command) check_round_trip(*from_span->command, words);

  require(outcome(cli::parse_args(words)) == expected, "the vector overload agrees with the span overload", expected);

  bool has_nul = false;
  for (const std::string& word : words) has_nul = has_nul || word.find('\0') != std::string::npos;
  if (!has_nul) {
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    require(outcome(cli::parse_args(static_cast<int>(words.size()), argv.data())) == expected,
            "the argv overload agrees with the span overload", expected);
  }
  return 0;
}
