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
//  - an error passes the checks of every grammar's messages (see
//    "message_checks.hpp"), and, kiv's grammar having no short options but
//    -h and -V, blames whole words, or the unknown first letter of a word
//    of short options;
//  - a success round-trips: cli::to_args of its record gives words without
//    NUL that parse to an equal record, or, when a parsed value holds a NUL
//    byte (which no argv word can carry), an error that names the field;
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "argwright/text/escape.hpp"
#include "message_checks.hpp"

namespace {

using fuzz_checks::fail;
using fuzz_checks::require;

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

// The kiv grammar's own limits on top of the checks every grammar meets:
// its only short flags are -h and -V, so an error blames a whole word, or
// the first letter of a word of short options, which no option of kiv's
// takes.
void check_usage_error(const cli::ParseError& error) {
  if (error.word_index())
    require(error.word_part().length == 0 || error.word_part().offset == 1,
            "kiv's grammar blames whole words or the first letter", error.message());
}

using Result = std::expected<cli::Cli, cli::ParseError>;

// One line that identifies the outcome, for comparing overloads.
std::string outcome(const Result& result) {
  if (!result) return "error " + result.error().message();
  return result->command ? "ok " + cli::to_text(*result->command) : std::string("ok without command");
}

void check(const Result& result, const std::vector<std::string>& words) {
  if (result) {
    require(result->command.has_value(), "a success has a command");
    const std::string text = cli::to_text(*result->command);
    require(!text.empty(), "the text form is not empty");
    require(fuzz_checks::valid_utf8(text), "the text form is valid UTF-8", text);
    require(!fuzz_checks::has_control(text), "the text form is one line without control characters", text);
    return;
  }
  const cli::ParseError& error = result.error();
  require(error.kind() <= cli::ErrorKind::CommandRequired, "the error kind is one of the enumerators");
  fuzz_checks::check_error(error, words);
  if (error.kind() >= cli::ErrorKind::CommandNotRecognized) check_usage_error(error);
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
  check(from_span, words);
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
