/*
 * Turns a command path and its declared arguments into owned strings, with no regard to width or
 * style. Two results draw on the same helpers: `usage_words` gives the usage as a list of words,
 * and `help_document` puts that list beside sections of term and description rows. Rows and usage
 * spell positionals through `describe_arg`, and the notes after a help text come from
 * `append_notes`, so one argument reads alike wherever it is shown. The functions share no mutable
 * state and can be called in any order, but each that takes a path reads its leaf, so the path
 * must hold at least one command.
 */
#include "argwright/render/help_document.hpp"

#include <algorithm>
#include <vector>

#include "argwright/check/builtin_commands.hpp"
#include "argwright/grammar/word_rules.hpp"
#include "argwright/text/escape.hpp"
#include "argwright/text/unicode.hpp"
#include "argwright/text/utf8.hpp"

namespace argwright {
namespace {

bool has_named_args(const Command& cmd) {
  return std::any_of(cmd.arguments.begin(), cmd.arguments.end(),
                     [](const Arg& a) { return !a.is_positional(); });
}

bool has_positionals(const Command& cmd) {
  return std::any_of(cmd.arguments.begin(), cmd.arguments.end(),
                     [](const Arg& a) { return a.is_positional(); });
}

// False when every sub-command is hidden, which drops the whole "Commands:" section, the `help`
// row included.
bool has_shown_subcommands(const Command& cmd) {
  return std::any_of(cmd.subcommands.begin(), cmd.subcommands.end(),
                     [](const Command& c) { return !c.hidden; });
}

using Section = HelpDocument::Section;

// Unicode's White_Space characters.
constexpr bool is_white_space(char32_t c) noexcept {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Whether `text` shown bare reads as exactly itself (see `describe_default`).
// A backslash does: nothing bare is read as an escape.
bool reads_as_itself(std::string_view text) {
  // An empty text would pass the loop below untested, so it is refused first.
  if (text.empty()) return false;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Decoded d = utf8::decode(text, pos);
    pos += d.length;
    const char32_t c = d.code_point;
    // The plain blank has to be refused here, since the range test below starts at 0x20 and would
    // let it through. Bytes that are not valid UTF-8 end the scan at once.
    if (!d.valid || c == '"' || is_white_space(c)) return false;
    const bool seen = c < 0x80 ? c >= 0x20 && c != 0x7F : unicode::stands_as_is(c);
    if (!seen) return false;
  }
  return true;
}

// One bracketed note after a help text: " [env: GIT_DIR]".
void append_note(std::string& text, std::string_view label, std::string_view value) {
  // The blank goes only between notes or after a help text, so notes for an argument without help
  // start right at the bracket.
  if (!text.empty()) text += ' ';
  text += '[';
  text += label;
  text += ": ";
  text += value;
  text += ']';
}

void append_notes(std::string& text, const Arg& a) {
  // Tests the flag and not the text, so a default declared as empty still gets its note, as
  // `[default: ""]`.
  if (a.has_default) append_note(text, "default", describe_default(a));
  if (!a.env_var.empty()) append_note(text, "env", a.env_var);
  if (!a.choice_list.empty()) {
    std::string list;
    for (const std::string_view c : a.choice_list) list += (list.empty() ? "" : ", ") + std::string(c);
    append_note(text, "possible values", list);
  }
  std::string aliases;
  for (const Alias& alias : a.long_aliases)
    if (alias.shown) aliases += (aliases.empty() ? "--" : ", --") + std::string(alias.name);
  if (!aliases.empty()) append_note(text, "aliases", aliases);
}

std::string with_default(const Arg& a) {
  std::string text(a.help);
  append_notes(text, a);
  return text;
}

// "-m, --message <MESSAGE>"; an option without a short name is indented so
// that its long name stands under the others' long names, and one with only
// a short name starts where the short names do: "-l <LEVEL>".
std::string option_spec(const Arg& a) { return (a.short_name == '\0' ? "    " : "") + list_option(a); }

}  // namespace

// Only the word equal to the declared long name is rewritten: "--pager" loses its two dashes and
// comes back as "--[no-]pager", while a short name passes through unchanged.
std::string list_option(const Arg& arg) {
  const std::string long_word = "--" + std::string(arg.long_name);
  return spell_option(
      arg, OptionNames::kEvery,
      [&](std::string word) { return arg.is_negatable && word == long_word ? "--[no-]" + word.substr(2) : word; },
      [](std::string_view value_name) { return "<" + std::string(value_name) + ">"; });
}

std::string describe_notes(const Arg& arg) {
  std::string text;
  append_notes(text, arg);
  return text;
}

std::string describe_arg(const Arg& arg) {
  if (!arg.is_positional()) return spell_option(arg);
  std::string s;
  s += arg.is_required ? '<' : '[';
  s += arg.value_name;
  s += arg.is_required ? '>' : ']';
  // The dots are added before any `--` wrapping, so an optional trailing list ends up as "[--
  // [PATH]...]" with the dots inside the outer brackets.
  if (arg.is_list()) s += "...";
  // Given only after `--`: "[-- [PATH]...]", or "-- <COMMAND>..." when it
  // must be given, so that the `--` does not read as optional.
  if (arg.is_last) s = arg.is_required ? "-- " + s : "[-- " + s + "]";
  return s;
}

std::string describe_default(const Arg& arg) {
  return reads_as_itself(arg.default_text) ? std::string(arg.default_text) : quoted(arg.default_text);
}

std::string program_name(std::string_view first_word, std::string_view fallback) {
  const auto slash = first_word.find_last_of('/');
  std::string_view base = slash == std::string_view::npos ? first_word : first_word.substr(slash + 1);
  // Reached with an empty base both for an empty first word and for one that ends in a slash, such
  // as "bin/".
  if (base.empty()) base = fallback;
  return display_word(base);
}

std::vector<std::string> usage_words(const CommandPath& path) {
  std::vector<std::string> words;
  // Enough for every word: the program and the names below it make `depth` words, "[OPTIONS]" and
  // the command placeholder two more, and each argument adds at most one.
  words.reserve(path.depth + 2 + path.leaf().arguments.size());
  words.push_back(path.program);
  // Starts at 1 because the program name already stands for the root command.
  for (std::size_t i = 1; i < path.depth; ++i) words.emplace_back(path.commands[i].name);
  const Command& cmd = path.leaf();
  // Looks at declared arguments only, so a command with nothing but the engine's own -h/--help
  // shows no "[OPTIONS]". A required option is also spelled out by the loop below.
  if (has_named_args(cmd)) words.emplace_back("[OPTIONS]");
  for (const Arg& a : cmd.arguments)
    if (a.is_positional() || a.is_required) words.push_back(describe_arg(a));
  if (cmd.has_subcommands()) words.emplace_back(cmd.subcommand_required ? "<COMMAND>" : "[COMMAND]");
  return words;
}

std::string render_usage(const CommandPath& path) {
  std::string out;
  for (const std::string& word : usage_words(path)) {
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

HelpDocument help_document(const CommandPath& path) {
  const Command& cmd = path.leaf();
  HelpDocument help;
  help.about = cmd.about;
  help.usage = usage_words(path);

  if (has_shown_subcommands(cmd)) {
    // This reference points into `help.sections` and is good only until the next section is added,
    // so all command rows are pushed inside this block.
    Section& commands = help.sections.emplace_back(Section{"Commands:", {}});
    for (const Command& sub : cmd.subcommands) {
      if (sub.hidden) continue;
      std::string about(sub.about);
      std::string shown;
      for (const Alias& alias : sub.aliases) {
        if (!alias.shown) continue;
        shown += shown.empty() ? "[aliases: " : ", ";
        shown += alias.name;
      }
      // The opening bracket comes with the first shown alias and is closed here: about "Listen"
      // with aliases "l" and "ls" gives "Listen [aliases: l, ls]".
      if (!shown.empty()) about += (about.empty() ? "" : " ") + shown + "]";
      commands.rows.push_back({std::string(sub.name), std::move(about)});
    }
    commands.rows.push_back({std::string(kHelpCommand.name), std::string(kHelpCommand.about)});
  }

  if (has_positionals(cmd)) {
    Section& arguments = help.sections.emplace_back(Section{"Arguments:", {}});
    for (const Arg& a : cmd.arguments)
      if (a.is_positional()) arguments.rows.push_back({describe_arg(a), with_default(a)});
  }

  // Added even when it may stay without rows, since the renderer skips an empty section.
  Section& options = help.sections.emplace_back(Section{"Options:", {}});
  for (const Arg& a : cmd.arguments)
    if (!a.is_positional()) options.rows.push_back({option_spec(a), with_default(a)});
  // The engine's own options, under the names the grammar left them.
  if (const Arg help_option = help_option_of(cmd); !help_option.is_positional())
    options.rows.push_back({option_spec(help_option), std::string(kHelpOption.help)});
  if (!cmd.version.empty())
    if (const Arg version_option = version_option_of(cmd); !version_option.is_positional())
      options.rows.push_back({option_spec(version_option), std::string(kVersionOption.help)});

  // Options declared global by the commands above, which this one accepts too.
  Section globals{"Global options:", {}};
  // Stops before the leaf, whose own global options are already listed under "Options:". At depth
  // 3 it visits commands 0 and 1; at depth 1 it visits none.
  for (std::size_t d = 0; d + 1 < path.depth; ++d)
    for (const Arg& a : path.commands[d].arguments)
      if (a.is_global) globals.rows.push_back({option_spec(a), with_default(a)});
  // Global rows are gathered apart and appended last, because growing `help.sections` earlier
  // could leave `options` dangling.
  if (!globals.rows.empty()) help.sections.push_back(std::move(globals));
  return help;
}

std::string render_version(const CommandPath& path) {
  std::string out = path.program;
  for (std::size_t i = 1; i < path.depth; ++i) {
    out += ' ';
    out += path.commands[i].name;
  }
  out += ' ';
  // The leaf's own version, with no fallback to a command above it.
  out += path.leaf().version;
  out += '\n';
  return out;
}

}  // namespace argwright
