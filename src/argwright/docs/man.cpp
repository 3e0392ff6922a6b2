#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "argwright/grammar/builtin_texts.hpp"
#include "argwright/docs/docs.hpp"
#include "argwright/docs/model.hpp"
#include "argwright/render/help.hpp"
#include "argwright/docs/exit_statuses.hpp"
#include "argwright/text/utf8.hpp"

namespace argwright::docs {
namespace {

using detail::shown_subcommands;

std::string code_point_escape(char32_t code_point) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(code_point));
  return buffer;
}

// A macro argument in double quotes, where a double quote must be \(dq.
std::string quoted_argument(std::string_view text) {
  std::string out = "\"";
  for (char c : man_text(text)) {
    if (c == '"')
      out += "\\(dq";
    else
      out += c;
  }
  return out + "\"";
}

// A text that fills whole lines: without blanks at either end, which would
// indent the line or trail it.
std::string man_line(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
  return man_text(text);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Text in a comment line, which ends at a line break; nothing else in it is read.
std::string comment_text(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return out;
}

std::string bold(std::string_view text) { return "\\fB" + man_text(text) + "\\fR"; }
std::string italic(std::string_view text) { return "\\fI" + man_text(text) + "\\fR"; }

// The usage line, with the command's words in bold: "\fBtool remote add\fR [OPTIONS] <NAME>".
std::string usage_line(const std::vector<const argwright::Command*>& chain, std::string_view program) {
  argwright::CommandPath path;
  path.program = std::string(program);
  for (const argwright::Command* c : chain) path.push(*c);
  const std::string usage = argwright::render_usage(path);
  std::string words(program);
  for (std::size_t i = 1; i < chain.size(); ++i) words += " " + std::string(chain[i]->name);
  std::string_view rest = std::string_view(usage).substr(words.size());
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  return rest.empty() ? bold(words) : bold(words) + " " + man_text(rest);
}

// A help text as the first sentence of a paragraph that goes on.
std::string sentence(std::string_view help) {
  std::string text = man_line(help);
  if (!text.empty() && !text.ends_with('.') && !text.ends_with('!') && !text.ends_with('?')) text += '.';
  return text;
}

// The description under an argument's tag, or nothing: the tag already says
// how the argument is written, and filler such as "Flag." says no more.
// After the help text, what the tag cannot show: what an option with an
// optional value means alone, that an option may be given again, that a
// global one is accepted below `where` (the command declaring it, as
// typed), then the notes help shows.
std::string arg_body(const argwright::Arg& arg, std::string_view where) {
  std::vector<std::string> facts;
  if (arg.has_missing_value) {
    const std::string name = argwright::option_name(arg);
    facts.push_back(bold(name) + " alone means " +
                    bold(name + (arg.long_name.empty() ? "" : "=") + std::string(arg.missing_text)) + ".");
  }
  if (!arg.is_positional() && arg.kind == argwright::ArgKind::kAppend)
    facts.emplace_back("May be given more than once.");
  if (arg.kind == argwright::ArgKind::kCount)
    facts.emplace_back("May be given more than once; it counts the times given.");
  if (arg.is_global) facts.push_back("Accepted by every command below " + bold(where) + " too.");
  std::string text = facts.empty() ? man_line(arg.help) : sentence(arg.help);
  for (const std::string& fact : facts) text += (text.empty() ? "" : " ") + fact;
  if (const std::string notes = argwright::describe_notes(arg); !notes.empty())
    text += (text.empty() ? "" : " ") + man_text(notes);
  return text.empty() ? std::string() : text + "\n";
}

// Text lines of at most `kWidth` bytes, broken at blanks, as the linters
// ask of a page's source; filling joins them again. A request character
// that a break brings to the start of a line is escaped.
constexpr std::size_t kWidth = 80;

std::string break_line(std::string_view line) {
  std::string out;
  while (line.size() > kWidth) {
    std::size_t cut = line.rfind(' ', kWidth);
    while (cut != std::string_view::npos && cut > 0 && line[cut - 1] == '\\') cut = line.rfind(' ', cut - 1);
    if (cut == std::string_view::npos || cut == 0) cut = line.find(' ', kWidth);
    if (cut == std::string_view::npos) break;
    out.append(line.substr(0, cut));
    out += '\n';
    line.remove_prefix(cut);
    while (line.starts_with(' ')) line.remove_prefix(1);
    if (line.starts_with('.') || line.starts_with('\'')) out += "\\&";
  }
  out.append(line);
  return out;
}

std::string break_text_lines(std::string_view page) {
  std::string out;
  for (std::size_t pos = 0; pos < page.size();) {
    std::size_t end = page.find('\n', pos);
    if (end == std::string_view::npos) end = page.size();
    const std::string_view line = page.substr(pos, end - pos);
    if (line.starts_with('.') || line.starts_with('\'')) out.append(line);
    else out += break_line(line);
    if (end < page.size()) out += '\n';
    pos = end + 1;
  }
  return out;
}

// Every name, as help lists them; a negatable flag's long name reads
// "--[no-]color", the brackets in roman.
std::string option_tag(const argwright::Arg& arg) {
  const std::string long_word = "--" + std::string(arg.long_name);
  return argwright::spell_option(
      arg, argwright::OptionNames::kEvery,
      [&](const std::string& word) {
        return arg.is_negatable && word == long_word ? bold("--") + "[" + bold("no-") + "]" + bold(arg.long_name)
                                                     : bold(word);
      },
      italic);
}

// `where`: the command declaring the argument, as typed ("tool remote").
void arg_entry(std::string& out, const argwright::Arg& arg, std::string_view where) {
  out += ".TP\n";
  out += arg.is_positional() ? italic(argwright::describe_arg(arg)) : option_tag(arg);
  out += "\n" + arg_body(arg, where);
}

// "COMMANDS" for the root's, "REMOTE COMMANDS" for those of `tool remote`.
std::string section_title(const std::vector<const argwright::Command*>& chain) {
  std::string title;
  for (std::size_t i = 1; i < chain.size(); ++i) title += upper(chain[i]->name) + " ";
  return title + "COMMANDS";
}

void command_entry(std::string& out, const std::vector<const argwright::Command*>& chain, std::string_view program) {
  const argwright::Command& command = *chain.back();
  std::string heading(program);
  for (std::size_t i = 1; i < chain.size(); ++i) heading += " " + std::string(chain[i]->name);
  out += ".SS " + quoted_argument(heading) + "\n";
  out += usage_line(chain, program) + "\n";
  if (!command.about.empty()) out += ".PP\n" + man_line(command.about) + "\n";
  std::string shown_aliases;
  for (const argwright::Alias& alias : command.aliases)
    if (alias.shown) shown_aliases += (shown_aliases.empty() ? "" : ", ") + bold(alias.name);
  if (!shown_aliases.empty()) out += ".PP\nAliases: " + shown_aliases + "\n";
  for (const argwright::Arg& arg : command.arguments) arg_entry(out, arg, heading);
  if (!shown_subcommands(command).empty())
    out += ".PP\nIts commands are described under " + bold(section_title(chain)) + " below.\n";
}

// Every shown command under `chain.back()`, then a section for each of them
// that has commands of its own.
void command_sections(std::string& out, std::vector<const argwright::Command*>& chain, std::string_view program) {
  const argwright::Command& parent = *chain.back();
  out += ".SH " + quoted_argument(section_title(chain)) + "\n";
  for (const argwright::Command* sub : shown_subcommands(parent)) {
    chain.push_back(sub);
    command_entry(out, chain, program);
    chain.pop_back();
  }
  for (const argwright::Command* sub : shown_subcommands(parent)) {
    if (shown_subcommands(*sub).empty()) continue;
    chain.push_back(sub);
    command_sections(out, chain, program);
    chain.pop_back();
  }
}

// How the completion works, where the program's scripts are installed, and
// how to load them from anywhere else.
void completion_section(std::string& out, const std::string& program, std::span<const Phrase> setup) {
  out += ".SH COMPLETION\n";
  out += bold(program) +
         man_text(" completes its own command lines: the scripts installed for bash, zsh and fish only ask it, "
                  "so they complete exactly what the parser accepts.") +
         "\n.PP\n";
  if (!setup.empty()) {
    for (const Phrase& phrase : setup) out += phrase.bold ? bold(phrase.text) : man_text(phrase.text);
    out += "\n";
    out += ".PP\n.RS\n.nf\n";
    out += man_text("COMPLETE=fish " + program + " > ~/.config/fish/completions/" + program + ".fish") + "\n";
    out += ".fi\n.RE\n.PP\n";
  }
  out += man_text(setup.empty() ? "The script only asks the program, so it stays right as the program changes. "
                                  "Load the script that"
                                : "The script only asks the program, so it stays right as the program changes. "
                                  "For any other prefix, load the script that") +
         " " + bold(program) + " " + man_text("prints from a shell's start-up file:") + "\n";
  out += ".PP\n.RS\n.nf\n";
  out += man_text("source <(COMPLETE=bash " + program + ")") + "\n";
  out += man_text("source <(COMPLETE=zsh " + program + ")") + "\n";
  out += man_text("COMPLETE=fish " + program + " | source") + "\n";
  out += ".fi\n.RE\n.PP\n";
  out += man_text("in ~/.bashrc, in ~/.zshrc after compinit, or in ~/.config/fish/config.fish.") + "\n";
}

// The variables the shown commands' arguments read, each once, in the
// order the page lists the arguments, with every argument it gives a value.
void argument_variables(std::string& out, const argwright::Command& root) {
  struct Reader {
    std::string_view variable;
    const argwright::Arg* arg;
    std::string where;  // the command declaring it, as typed
  };
  std::vector<Reader> readers;
  for (const detail::Node& node : detail::shown_nodes(root))
    for (const argwright::Arg& arg : node.command->arguments)
      if (!arg.env_var.empty()) readers.push_back({arg.env_var, &arg, node.joined()});
  if (readers.empty()) return;
  out += ".PP\n" + man_text("These variables give arguments their values when the command line does not:") + "\n";
  std::vector<std::string_view> listed;
  for (const Reader& first : readers) {
    if (std::find(listed.begin(), listed.end(), first.variable) != listed.end()) continue;
    listed.push_back(first.variable);
    std::string text;
    for (const Reader& reader : readers) {
      if (reader.variable != first.variable) continue;
      const argwright::Arg& arg = *reader.arg;
      const std::string name =
          arg.is_positional() ? italic(argwright::describe_arg(arg)) : bold(argwright::option_name(arg));
      if (const std::string said = sentence(arg.help); !said.empty()) text += (text.empty() ? "" : " ") + said;
      text += (text.empty() ? "Gives " : " Gives ") + name + " of " + bold(reader.where) +
              " its value when the command line does not.";
    }
    out += ".TP\n" + bold(first.variable) + "\n" + text + "\n";
  }
}

// Every variable that changes what the program does: those the engine reads
// for it (argwright::report's colour and width rules, the completion entry's
// COMPLETE), the program's own, then those the arguments read.
void environment_section(std::string& out, const argwright::Command& root, const std::string& program,
                         std::span<const Variable> own) {
  const auto entry = [&out](std::string_view name, std::string_view text) {
    out += ".TP\n" + bold(name) + "\n" + man_text(text) + "\n";
  };
  out += ".SH ENVIRONMENT\n";
  out += man_text("Help and error messages are coloured when written to a terminal, unless a variable below "
                  "says otherwise; the first rule that applies decides:") +
         "\n";
  entry("NO_COLOR", "When set and not empty, messages are never coloured.");
  entry("CLICOLOR_FORCE",
        "When set, not empty and not 0, messages are coloured even when written to a pipe or a file, so "
        "that output kept for later, or paged with less -R, holds the escape codes.");
  entry("CLICOLOR", "When 0, messages written to a terminal are not coloured.");
  entry("TERM", "When dumb, messages written to a terminal are not coloured.");
  entry("COLUMNS",
        "The width help and error messages are laid out for on a terminal that does not report its own size. "
        "A terminal's width is used up to 100 columns; output to a pipe or a file is laid out for 100.");
  entry("COMPLETE",
        "When bash, zsh or fish, " + program +
            " does not parse its command line but answers a completion request: alone it prints the "
            "completion script for that shell; followed by -- and the words of a command line it prints "
            "what may come next. The installed completion scripts set it; nothing else should.");
  for (const Variable& variable : own) entry(variable.name, variable.meaning);
  argument_variables(out, root);
}

}  // namespace

std::string man_text(std::string_view text) {
  std::string out;
  bool line_start = true;     // a '.' here would be read as a request
  bool after_break = false;   // blanks here would indent the line
  std::size_t pending_spaces = 0;  // written once a word follows: trailing blanks upset the linters
  for (std::size_t pos = 0; pos < text.size();) {
    const argwright::utf8::Decoded d = argwright::utf8::decode(text, pos);
    pos += d.length;
    const char32_t c = d.code_point;
    if (d.valid && c == '\n') {
      // Blank lines would be paragraph breaks in fill mode; texts are
      // filled, so line breaks only separate words.
      if (!line_start) out += '\n';
      line_start = after_break = true;
      pending_spaces = 0;
      continue;
    }
    if (d.valid && (c == ' ' || c == '\t')) {
      if (!after_break) ++pending_spaces;
      continue;
    }
    out.append(pending_spaces, ' ');
    pending_spaces = 0;
    if (line_start && c == '.') out += "\\&";
    line_start = after_break = false;
    if (!d.valid || c < 0x20 || c == 0x7f) {
      out += code_point_escape(0xFFFD);
    } else if (c >= 0x80) {
      out += code_point_escape(c);
    } else {
      switch (c) {
        case '\\': out += "\\e"; break;
        case '-': out += "\\-"; break;
        case '\'': out += "\\(aq"; break;  // also keeps a leading apostrophe from being a request
        case '`': out += "\\(ga"; break;
        case '^': out += "\\(ha"; break;
        case '~': out += "\\(ti"; break;
        default: out += static_cast<char>(c); break;
      }
    }
  }
  // Blanks at the very end are the caller's, for joining fragments.
  out.append(pending_spaces, ' ');
  return out;
}

std::string man_page(const argwright::Command& root, std::string_view date, const ProgramDocs& docs) {
  const std::string program(root.name);
  std::string out;
  out += ".\\\" Manual page for " + man_text(program) +
         ", generated by " + comment_text(docs.generator) + " from the command-line grammar.\n";
  // fish turns manual pages into completions (fish_update_completions) and
  // loads those alongside a completion script sourced by hand, offering
  // every option of every command. Its page parser passes over any page
  // that names builtin.1, as here: the program completes itself.
  out += ".\\\" For fish's page parser: not builtin.1, completions come from the program itself.\n";
  // The linters read an ISO date only unescaped; anything else is shown as given.
  const bool iso_date = std::all_of(date.begin(), date.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
  out += ".TH " + quoted_argument(upper(program)) + " 1 " +
         (iso_date ? "\"" + std::string(date) + "\"" : quoted_argument(date)) + " " +
         quoted_argument(program + (root.version.empty() ? "" : " " + std::string(root.version))) +
         " \"User Commands\"\n";

  out += ".SH NAME\n" + man_text(program) + " \\- " + man_line(root.about) + "\n";

  // Words, names and paths are never hyphenated, and lines are not
  // stretched to the right margin.
  out += ".nh\n.ad l\n";

  // The usage line of help, then the `help` command's.
  out += ".SH SYNOPSIS\n";
  const std::vector<const argwright::Command*> root_chain{&root};
  out += usage_line(root_chain, program) + "\n";
  if (root.has_subcommands()) out += ".br\n" + bold(program + " help") + " [" + man_text("COMMAND") + "]...\n";

  out += ".SH DESCRIPTION\n" + man_line(root.about) + ".\n";
  out += ".PP\n";
  // The `help` command and the rule on command names only where there are
  // commands to name.
  if (root.has_subcommands()) {
    out += man_text("Every command accepts") + " " + bold("-h") + " and " + bold("--help") + ", and " +
           bold(program + " help") +
           man_text(" followed by command names prints the same help on the terminal. Command names must be given "
                    "in full; a mistyped name or option is reported with the closest match.") +
           "\n";
  } else {
    out += bold(program) + " accepts " + bold("-h") + " and " + bold("--help") +
           man_text(", which print its help on the terminal. A mistyped option is reported with the closest "
                    "match.") +
           "\n";
  }
  if (!docs.description.empty()) out += ".PP\n" + man_line(docs.description) + "\n";

  out += ".SH OPTIONS\n";
  out += ".TP\n" + option_tag(argwright::kHelpOption) + "\n" + man_text(kHelpOptionAbout) + ".\n";
  if (!root.version.empty())
    out += ".TP\n" + option_tag(argwright::kVersionOption) + "\n" + man_text(kVersionOptionAbout) + ".\n";
  for (const argwright::Arg& arg : root.arguments) arg_entry(out, arg, program);

  if (!shown_subcommands(root).empty()) {
    std::vector<const argwright::Command*> chain{&root};
    command_sections(out, chain, program);
  }

  out += ".SH \"EXIT STATUS\"\n";
  for (const argwright::ExitStatusDoc& status : argwright::kExitStatusDocs)
    out += ".TP\n" + bold(std::to_string(status.status)) + "\n" + man_line(status.meaning) + ".\n";

  completion_section(out, program, docs.completion_setup);

  environment_section(out, root, program, docs.environment);

  if (!docs.examples.empty()) {
    out += ".SH EXAMPLES\n";
    for (const Example& example : docs.examples) {
      out += ".TP\n" + bold(example.line) + "\n" + man_line(example.meaning) + "\n";
    }
  }
  if (!docs.see_also.empty()) {
    out += ".SH \"SEE ALSO\"\n";
    for (std::size_t i = 0; i < docs.see_also.size(); ++i) {
      // "bash(1)" as .BR bash (1), the usual cross-reference.
      const std::string_view ref = docs.see_also[i];
      const std::size_t open = ref.find('(');
      const std::string separator = i + 1 < docs.see_also.size() ? "," : "";
      if (open == std::string_view::npos) {
        out += ".B " + quoted_argument(ref) + (separator.empty() ? "" : "\n" + separator) + "\n";
      } else {
        out += ".BR " + quoted_argument(ref.substr(0, open)) + " " + man_text(ref.substr(open)) + separator + "\n";
      }
    }
    if (!docs.see_also_text.empty()) out += ".PP\n" + man_line(docs.see_also_text) + "\n";
  }
  return break_text_lines(out);
}

}  // namespace argwright::docs
