// The generators behind kiv's completions and manual page: escaping, what
// the page covers, and grammars whose texts and names try to break out of
// the generated groff and shell code, run through the real tools.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli.hpp"
#include "cli/grammar/root.hpp"
#include "argwright/render/help.hpp"
#include "argwright/docs/docs.hpp"
#include "argwright/docs/model.hpp"
#include "kinds_grammar.hpp"
#include "kiv/kiv_page.hpp"
#include "odd_grammar.hpp"

namespace {

namespace docs = argwright::docs;
namespace fs = std::filesystem;

// Failing table cases are reported by name, not as a byte dump.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// ---------------------------------------------------------------- escaping

struct EscapeCase {
  const char* name;
  std::string text;
  std::string groff;
};

class ManText : public testing::TestWithParam<EscapeCase> {};

TEST_P(ManText, EscapesForGroff) { EXPECT_EQ(docs::man_text(GetParam().text), GetParam().groff); }

INSTANTIATE_TEST_SUITE_P(
    Docs, ManText,
    testing::Values(EscapeCase{"Plain", "Print help", "Print help"},
                    EscapeCase{"Hyphens", "--reply-to", "\\-\\-reply\\-to"},
                    EscapeCase{"Backslash", "a\\b", "a\\eb"},
                    EscapeCase{"FontEscapeDisarmed", "\\fBbold", "\\efBbold"},
                    EscapeCase{"LeadingDot", ".hidden", "\\&.hidden"},
                    EscapeCase{"InnerDot", "a.b", "a.b"},
                    EscapeCase{"LeadingApostrophe", "'quoted'", "\\(aqquoted\\(aq"},
                    EscapeCase{"DotAfterLineBreak", "one\n.two", "one\n\\&.two"},
                    EscapeCase{"BlanksAroundLineBreak", "one  \n  two", "one\ntwo"},
                    EscapeCase{"BlankLinesCollapse", "one\n\n\ntwo\n", "one\ntwo\n"},
                    EscapeCase{"FragmentBlanksKept", " middle ", " middle "},
                    EscapeCase{"Backticks", "`live start`", "\\(galive start\\(ga"},
                    EscapeCase{"CaretAndTilde", "^~", "\\(ha\\(ti"},
                    EscapeCase{"NonAscii", "ID \u2014 x", "ID \\[u2014] x"},
                    EscapeCase{"Astral", "\U0001F600", "\\[u1F600]"},
                    EscapeCase{"InvalidByte", "a\xff", "a\\[uFFFD]"},
                    EscapeCase{"ControlCharacter", "a\x01" "b", "a\\[uFFFD]b"},
                    EscapeCase{"Tab", "a\tb", "a b"}),
    [](const testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

// ------------------------------------------------------- the real grammar

std::string heading(std::string_view path) { return ".SS \"" + docs::man_text(path) + "\"\n"; }

TEST(ManPage, DescribesEveryShownCommandWithItsArguments) {
  const std::string page = docs::man_page(cli::grammar::kRoot, "2024-01-01");
  // Long texts are broken over source lines, which filling joins again.
  std::string joined = page;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  for (const docs::detail::Node& node : docs::detail::shown_nodes(cli::grammar::kRoot)) {
    if (node.path.size() == 1) continue;
    EXPECT_NE(page.find(heading(node.joined())), std::string::npos) << node.joined();
    EXPECT_NE(joined.find(docs::man_text(node.command->about)), std::string::npos) << node.joined();
    for (const argwright::Arg& arg : node.command->arguments) {
      if (!arg.help.empty()) {
        EXPECT_NE(joined.find(docs::man_text(arg.help)), std::string::npos) << node.joined() << " " << arg.id;
      }
      if (!arg.long_name.empty()) {
        EXPECT_NE(page.find("\\fB" + docs::man_text("--" + std::string(arg.long_name)) + "\\fR"), std::string::npos)
            << node.joined() << " " << arg.id;
      }
    }
  }
}

// A grammar deeper than the parser matches is still documented whole: the
// generators walk any tree they are given.
TEST(ManPage, DocumentsAGrammarOfFiveLevels) {
  constexpr std::string_view kNames[] = {"tool", "level1", "level2", "level3", "leaf"};
  std::vector<argwright::Command> levels;
  for (std::string_view name : kNames) levels.push_back(argwright::command(name, "A level"));
  for (std::size_t i = levels.size() - 1; i-- > 0;)
    levels[i] = levels[i].with_subcommands(std::span<const argwright::Command>(&levels[i + 1], 1));
  const auto page = docs::generate(docs::Format::kMan, levels[0], "2024-01-01");
  ASSERT_TRUE(page) << page.error();
  EXPECT_NE(page->find("tool level1 level2 level3 leaf"), std::string::npos) << *page;
}

TEST(ManPage, NeverMentionsAHiddenCommand) {
  const std::string page = docs::man_page(cli::grammar::kRoot, "2024-01-01");
  int hidden = 0;
  for (const argwright::Command& command : cli::grammar::kRoot.subcommands) {
    if (!command.hidden) continue;
    ++hidden;
    EXPECT_EQ(page.find(heading("kiv " + std::string(command.name))), std::string::npos) << command.name;
    EXPECT_EQ(page.find(docs::man_text(command.about)), std::string::npos) << command.name;
  }
  ASSERT_GT(hidden, 0) << "the grammar was expected to hide some commands";
  for (std::string_view name : {"hook-check", "_psyche-wrapper", "_echo-commune", "hook-prompt"})
    EXPECT_EQ(page.find(docs::man_text(name)), std::string::npos) << name;
}

TEST(ManPage, HasTheSectionsInOrder) {
  const std::string page = docs::man_page(cli::grammar::kRoot, "2024-01-01", kiv::docs::kKivPage);
  std::size_t last = 0;
  for (std::string_view section : {".SH NAME\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n",
                                   ".SH \"COMMANDS\"\n", ".SH \"LIVE COMMANDS\"\n", ".SH \"EXIT STATUS\"\n",
                                   ".SH COMPLETION\n", ".SH ENVIRONMENT\n", ".SH EXAMPLES\n", ".SH \"SEE ALSO\"\n"}) {
    const std::size_t at = page.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, last) << section << " is out of order";
    last = at;
  }
  // Each example is a tag in bold, the line as typed, over its meaning.
  EXPECT_NE(page.find(".SH EXAMPLES\n.TP\n\\fBkiv poll myid \\-\\-timeout 250\\fR\nPrints how kiv reads the line"),
            std::string::npos)
      << page.substr(page.find(".SH EXAMPLES"), 200);
  // Without examples or related pages, those sections are left out.
  const std::string bare = docs::man_page(cli::grammar::kRoot, "2024-01-01");
  EXPECT_EQ(bare.find(".SH EXAMPLES"), std::string::npos);
  EXPECT_EQ(bare.find("SEE ALSO"), std::string::npos);
  const std::string exit_status = page.substr(page.find(".SH \"EXIT STATUS\""));
  EXPECT_NE(exit_status.find("\\fB0\\fR\nSuccess"), std::string::npos);
  EXPECT_NE(exit_status.find("\\fB2\\fR\nUsage error"), std::string::npos);
  EXPECT_NE(page.find("\\fBNO_COLOR\\fR"), std::string::npos);
}

// The page's first synopsis line is the usage line help prints, and an
// argument without help gets no filler text.
TEST(ManPage, SynopsisIsTheUsageLineAndNoFiller) {
  const std::string page = docs::man_page(cli::grammar::kRoot, "2024-01-01");
  argwright::CommandPath path;
  path.program = "kiv";
  path.push(cli::grammar::kRoot);
  const std::string usage = argwright::render_usage(path);  // "kiv [COMMAND]"
  EXPECT_NE(page.find(".SH SYNOPSIS\n\\fBkiv\\fR " + docs::man_text(usage.substr(4)) + "\n"), std::string::npos)
      << usage << "\n" << page.substr(page.find(".SH SYNOPSIS"), 120);
  for (std::string_view filler : {"Flag.", "Optional.", "Required.", "Takes every remaining word."})
    EXPECT_EQ(page.find(filler), std::string::npos) << filler;
  EXPECT_NE(page.find(".nh\n.ad l\n"), std::string::npos);
}

// ------------------------------------------- options with only one name

constexpr argwright::Arg kOneNameArgs[] = {
    argwright::option("level", "", "LEVEL").with_short('l').with_help("How loud"),
    argwright::flag("quiet", "", "QUIET").with_short('q'),
    argwright::option("out", "out", "OUT"),
    argwright::option("file", "file", "FILE").with_short('f'),
};
constexpr argwright::Command kOneNameSubs[] = {argwright::command("run", "Run it").args<kOneNameArgs>()};
constexpr argwright::Command kOneNameRoot = argwright::command("tool", "A tool").with_subcommands(kOneNameSubs);

// Each option's tag names the names it has, and only those.
TEST(ManPage, OptionsWithOneNameShowTheNameTheyHave) {
  const auto page = docs::generate(docs::Format::kMan, kOneNameRoot, "2024-01-01");
  ASSERT_TRUE(page) << page.error();
  for (std::string_view tag : {".TP\n\\fB\\-l\\fR \\fILEVEL\\fR\nHow loud\n", ".TP\n\\fB\\-q\\fR\n",
                               ".TP\n\\fB\\-\\-out\\fR \\fIOUT\\fR\n",
                               ".TP\n\\fB\\-f\\fR, \\fB\\-\\-file\\fR \\fIFILE\\fR\n"})
    EXPECT_NE(page->find(tag), std::string::npos) << tag << "\nnot in:\n" << *page;
  EXPECT_EQ(page->find("\\-\\-\\fR"), std::string::npos) << *page;  // a long name left empty
}

// In the command reference too, spelled as help spells them.
TEST(Markdown, OptionsWithOneNameShowTheNameTheyHave) {
  const std::string md = docs::markdown_reference(kOneNameRoot);
  for (std::string_view row :
       {"| `-l <LEVEL>` | How loud |\n", "| `-q` |  |\n", "| `--out <OUT>` |  |\n", "| `-f, --file <FILE>` |  |\n"})
    EXPECT_NE(md.find(row), std::string::npos) << row << "not in:\n" << md;
  EXPECT_EQ(md.find(", --"), md.find(", --file")) << md;  // a long name left empty
}

// The page says of each argument what help says beside it (its default,
// variable, choices and shown aliases), writes a negatable flag's two names
// as help does, and names each argument's variable under ENVIRONMENT.
constexpr std::string_view kWhen[] = {"auto", "never"};
constexpr argwright::Alias kGetAlias[] = {{"get", true}, {"fetch", false}};
constexpr argwright::Arg kNotedArgs[] = {
    argwright::option<"file">().env("TOOL_FILE").with_help("Where"),
    argwright::option<"color">().choices(kWhen).default_value("auto"),
    argwright::flag<"extract">().aliases(kGetAlias),
    argwright::flag<"recursion">().negatable().default_value("true"),
};
constexpr argwright::Command kNotedSubs[] = {argwright::command("run", "Run it").args<kNotedArgs>()};
constexpr argwright::Command kNotedRoot = argwright::command("tool", "A tool").with_subcommands(kNotedSubs);

TEST(ManPage, ShowsWhatHelpNotesBesideEachArgument) {
  const std::string page = docs::man_page(kNotedRoot, "2024-01-01");
  for (std::string_view entry : {
           ".TP\n\\fB\\-\\-file\\fR \\fIFILE\\fR\nWhere [env: TOOL_FILE]\n",
           ".TP\n\\fB\\-\\-color\\fR \\fICOLOR\\fR\n[default: auto] [possible values: auto, never]\n",
           ".TP\n\\fB\\-\\-extract\\fR\n[aliases: \\-\\-get]\n",
           ".TP\n\\fB\\-\\-\\fR[\\fBno\\-\\fR]\\fBrecursion\\fR\n[default: true]\n",
           ".TP\n\\fBTOOL_FILE\\fR\nWhere. Gives \\fB\\-\\-file\\fR of \\fBtool run\\fR its value",
       })
    EXPECT_NE(page.find(entry), std::string::npos) << entry << "\nnot in:\n" << page;
  EXPECT_EQ(page.find("fetch"), std::string::npos) << page;
  EXPECT_LT(page.find(".SH ENVIRONMENT"), page.find("TOOL_FILE\\fR\nWhere."));
}

// Every variable that changes what kiv does is described, and the page
// makes no claim the program breaks: CLICOLOR_FORCE colours a pipe.
TEST(ManPage, EnvironmentNamesEveryVariableTheProgramReads) {
  const std::string page = docs::man_page(cli::grammar::kRoot, "2024-01-01", kiv::docs::kKivPage);
  const std::size_t start = page.find(".SH ENVIRONMENT\n");
  ASSERT_NE(start, std::string::npos);
  const std::string section = page.substr(start, page.find("\n.SH ", start + 1) - start);
  for (std::string_view name : {"NO_COLOR", "CLICOLOR_FORCE", "CLICOLOR", "TERM", "COLUMNS", "COMPLETE"})
    EXPECT_NE(section.find(".TP\n\\fB" + std::string(name) + "\\fR\n"), std::string::npos) << name;
  std::string joined = page;
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  EXPECT_EQ(joined.find("never contains escape"), std::string::npos);
}

struct ExampleCase {
  std::string_view line;
  std::optional<cli::ErrorKind> fails_with;  // none: the line parses
};

// Each example on the page does what its text says, through the parser.
TEST(ManPage, ExamplesRunAsDescribed) {
  const ExampleCase cases[] = {
      {"kiv poll myid --timeout 250", std::nullopt},
      {"kiv send reviewer --deferred", std::nullopt},
      {"kiv live start waffle --period 600", std::nullopt},
      {"kiv poll myid --timout 250", cli::ErrorKind::ArgumentNotRecognized},
      {"kiv help live start", cli::ErrorKind::HelpShown},
  };
  ASSERT_EQ(std::size(kiv::docs::kKivExamples), std::size(cases)) << "every example needs a row here";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ExampleCase& c = cases[i];
    SCOPED_TRACE(c.line);
    EXPECT_EQ(kiv::docs::kKivExamples[i].line, c.line);
    std::vector<std::string> words;
    std::istringstream in{std::string(c.line)};
    for (std::string word; in >> word;) words.push_back(word);
    const auto parsed = cli::parse_args(words);
    if (!c.fails_with) {
      EXPECT_TRUE(parsed.has_value()) << parsed.error().message();
    } else {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(parsed.error().kind(), *c.fails_with);
    }
  }
  const auto parsed = cli::parse_args({"kiv", "poll", "myid", "--timeout", "250"});
  ASSERT_TRUE(parsed.has_value());
  EXPECT_NE(cli::to_text(*parsed->command).find("timeout: 250"), std::string::npos);
}

// ------------------------------------------ table cells and shown defaults

// The cells of a Markdown table row as GFM splits them: at each '|' that no
// backslash precedes, the outer two only delimiting the row; the backslash
// of each "\|" dropped, and the blanks around each cell.
std::vector<std::string> gfm_cells(std::string_view row) {
  std::vector<std::string> cells(1);
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
      cells.back() += row[++i];
    } else if (row[i] == '|') {
      cells.emplace_back();
    } else {
      cells.back() += row[i];
    }
  }
  if (cells.size() < 2 || !cells.front().empty() || !cells.back().empty()) return {};
  cells.erase(cells.begin());
  cells.pop_back();
  for (std::string& cell : cells) {
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
  }
  return cells;
}

// A cell's text as CommonMark shows it, markup aside: a backslash before
// punctuation dropped, and each code span shown as its code.
std::string shown_text(std::string_view cell) {
  constexpr std::size_t npos = std::string_view::npos;
  const auto run_at = [&cell](std::size_t at) {
    const std::size_t end = cell.find_first_not_of('`', at);
    return (end == npos ? cell.size() : end) - at;
  };
  std::string out;
  for (std::size_t i = 0; i < cell.size();) {
    if (cell[i] == '\\' && i + 1 < cell.size() && std::ispunct(static_cast<unsigned char>(cell[i + 1]))) {
      out += cell[i + 1];
      i += 2;
      continue;
    }
    if (cell[i] != '`') {
      out += cell[i++];
      continue;
    }
    // A span ends at the next run of exactly as many backticks.
    const std::size_t fence = run_at(i);
    std::size_t close = cell.find('`', i + fence);
    while (close != npos && run_at(close) != fence) close = cell.find('`', close + run_at(close));
    if (close == npos) {
      out.append(cell.substr(i, fence));
      i += fence;
      continue;
    }
    std::string_view code = cell.substr(i + fence, close - i - fence);
    if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ' && code.find_first_not_of(' ') != npos)
      code = code.substr(1, code.size() - 2);
    out.append(code);
    i = close + fence;
  }
  return out;
}

// The one argument row of a command reference, as GFM reads its cells.
std::vector<std::string> argument_row(const std::string& md) {
  std::istringstream in(md);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("|") && line != "| Argument | Description |" && line != "|---|---|") rows.push_back(line);
  if (rows.size() != 1) {
    ADD_FAILURE() << "expected one argument row in:\n" << md;
    return {};
  }
  std::vector<std::string> cells = gfm_cells(rows[0]);
  EXPECT_EQ(cells.size(), 2u) << rows[0];
  for (std::string& cell : cells) cell = shown_text(cell);
  return cells;
}

struct CellCase {
  const char* name;
  argwright::Arg arg;
  std::string argument;     // the first cell as it reads
  std::string description;  // the second
};

class MarkdownCell : public testing::TestWithParam<CellCase> {};

// Whatever a name, a value name, a default or a help text holds, the row
// keeps its two cells, and each reads as what it stands for.
TEST_P(MarkdownCell, ReadsAsWritten) {
  const argwright::Arg args[] = {GetParam().arg};
  const argwright::Command root = argwright::command("tool", "A tool").args(args);
  const std::vector<std::string> cells = argument_row(docs::markdown_reference(root));
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], GetParam().argument);
  EXPECT_EQ(cells[1], GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Docs, MarkdownCell,
    testing::Values(
        CellCase{"PipeInValueName", argwright::option("mirror", "mirror", "fetch|push").with_help("Which way"),
                 "--mirror <fetch|push>", "Which way"},
        CellCase{"PipeInPositional", argwright::positional("mode", "fetch|push"), "[fetch|push]", ""},
        CellCase{"PipesInHelp", argwright::flag("pipe", "pipe", "PIPE").with_help("a | b || c\\|"), "--pipe",
                 "a | b || c\\|"},
        CellCase{"PipeDefault", argwright::option("sep", "sep", "SEP").default_value("|"), "--sep <SEP>",
                 "Default: |."},
        // GFM drops the backslash before a '|' even after another backslash.
        CellCase{"BackslashAndPipeDefault", argwright::option("sep", "sep", "SEP").default_value("\\|"), "--sep <SEP>",
                 "Default: \\|."},
        CellCase{"BacktickDefault", argwright::option("quote", "quote", "Q").default_value("`"), "--quote <Q>",
                 "Default: `."},
        CellCase{"BackticksInValueName", argwright::positional("tick", "``T`").required(), "<``T`>", "Required."},
        CellCase{"BackticksInHelp", argwright::positional("tick", "T").with_help("`one` ``two"), "[T]", "`one` ``two"},
        CellCase{"LineFeedsInHelp", argwright::flag("wrap", "wrap", "W").with_help("one\ntwo\r\nthree"), "--wrap",
                 "one two  three"},
        CellCase{"LineFeedInValueName", argwright::positional("lines", "A\nB"), "[A B]", ""}),
    [](const testing::TestParamInfo<CellCase>& param) { return std::string(param.param.name); });

struct DefaultCase {
  const char* name;
  std::string_view declared;
  std::string shown;
};

class ShownDefault : public testing::TestWithParam<DefaultCase> {};

// Help, the manual page and the command reference show a default alike:
// quoted where it would not read as itself bare.
TEST_P(ShownDefault, IsTheSameInHelpTheManualPageAndTheReference) {
  const argwright::Arg args[] = {argwright::positional("mode", "MODE").default_value(GetParam().declared)};
  const argwright::Command root = argwright::command("tool", "A tool").args(args);
  const std::string shown = "[default: " + GetParam().shown + "]";

  argwright::CommandPath path;
  path.program = "tool";
  path.push(root);
  const std::string help = argwright::render_help(path, argwright::Style::kPlain);
  EXPECT_NE(help.find("\n  [MODE]  " + shown + "\n"), std::string::npos) << help;

  const std::string page = docs::man_page(root, "2024-01-01");
  EXPECT_NE(page.find(".TP\n\\fI[MODE]\\fR\n" + docs::man_text(shown) + "\n"), std::string::npos) << page;

  const std::vector<std::string> cells = argument_row(docs::markdown_reference(root));
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1], "Default: " + GetParam().shown + ".");
}

INSTANTIATE_TEST_SUITE_P(Docs, ShownDefault,
                         testing::Values(DefaultCase{"Plain", "listen", "listen"},
                                         DefaultCase{"Empty", "", "\"\""},
                                         DefaultCase{"Blank", "good day", "\"good day\""},
                                         DefaultCase{"Tab", "a\tb", "\"a\\tb\""}),
                         [](const testing::TestParamInfo<DefaultCase>& param) { return std::string(param.param.name); });

// ------------------------------------------- grammars without commands

constexpr argwright::Arg kSoloArgs[] = {argwright::option("level", "level", "LEVEL").with_help("How loud")};
constexpr argwright::Command kSoloRoot =
    argwright::command("solo", "Do one thing").args<kSoloArgs>().with_version("1.0");
constexpr argwright::Command kHiddenOnlySubs[] = {argwright::command("secret", "Not for people").hide()};
constexpr argwright::Command kHiddenOnlyRoot =
    argwright::command("solo", "Do one thing").with_subcommands(kHiddenOnlySubs);

struct RootCase {
  const char* name;
  argwright::Command root;
};

class NoShownCommands : public testing::TestWithParam<RootCase> {};

// With no command to list, neither the page nor the reference has a
// section or a list for them.
TEST_P(NoShownCommands, ListNoCommands) {
  const auto page = docs::generate(docs::Format::kMan, GetParam().root, "2024-01-01");
  ASSERT_TRUE(page) << page.error();
  EXPECT_EQ(page->find("COMMANDS"), std::string::npos) << *page;
  const auto md = docs::generate(docs::Format::kMarkdown, GetParam().root, "");
  ASSERT_TRUE(md) << md.error();
  EXPECT_EQ(md->find("## Commands"), std::string::npos) << *md;
  EXPECT_NE(md->find("\n## solo\n\nDo one thing\n"), std::string::npos) << *md;
  EXPECT_EQ(md->find("\n\n\n"), std::string::npos) << *md;
}

INSTANTIATE_TEST_SUITE_P(Docs, NoShownCommands,
                         testing::Values(RootCase{"None", kSoloRoot}, RootCase{"OnlyHidden", kHiddenOnlyRoot}),
                         [](const testing::TestParamInfo<RootCase>& param) { return std::string(param.param.name); });

// The page of a program without commands states no rule about them: no
// `help` command, no command names, while kiv's page keeps both.
TEST(ManPage, WithoutCommandsStatesOnlyRulesThatApply) {
  const std::string page = docs::man_page(kSoloRoot, "2024-01-01");
  for (std::string_view absent : {"COMMAND", "ommand names", "solo help"})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent << " in:\n" << page;
  EXPECT_NE(page.find(".PP\n\\fBsolo\\fR accepts \\fB\\-h\\fR and \\fB\\-\\-help\\fR"), std::string::npos)
      << page;

  const std::string kiv = docs::man_page(cli::grammar::kRoot, "2024-01-01");
  for (std::string_view present : {"\\fBkiv help\\fR [COMMAND]...\n", "Command names must be"})
    EXPECT_NE(kiv.find(present), std::string::npos) << present;
}

// ------------------------------------------------------ a hostile grammar

using argwright::Arg;
using argwright::Command;
using odd::kOddAbout;
using odd::kOddArgs;
using odd::kOddRoot;

// A scratch folder per test, removed afterwards.
class Scratch : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "kiv-docs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs `command` in the scratch folder; stdout and stderr go to files.
  int shell(const std::string& command) {
    const std::string line = "cd '" + dir_.string() + "' && { " + command + "; } >out 2>err";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

std::string squeeze_blanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

using OddGrammar = Scratch;

TEST_F(OddGrammar, ManPageLintsCleanAndShowsTextsAsWritten) {
  const auto page = docs::generate(docs::Format::kMan, kOddRoot, "2024-01-01");
  ASSERT_TRUE(page) << page.error();
  write("tool.1", *page);
  ASSERT_EQ(shell("groff -man -Tutf8 -ww -z tool.1"), 0) << read("err");
  EXPECT_EQ(read("err"), "");
  ASSERT_EQ(shell("mandoc -Tlint -W style tool.1"), 0) << read("out") << read("err");
  EXPECT_EQ(read("out") + read("err"), "");

  ASSERT_EQ(shell("groff -man -Tutf8 -P-cbou tool.1"), 0) << read("err");
  const std::string shown = squeeze_blanks(read("out"));
  for (std::string_view text : {kOddAbout, kOddArgs[0].help, kOddArgs[1].help, kOddArgs[2].help, kOddArgs[3].help})
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\nnot in:\n" << shown;
  EXPECT_EQ(shown.find("secret"), std::string::npos);
}

// The JSON holds every text as written, control characters, quotes and
// backslashes included, and still validates against its schema.
TEST_F(OddGrammar, JsonKeepsTextsAsWrittenAndValidates) {
  const auto json = docs::generate(docs::Format::kJson, kOddRoot, "");
  ASSERT_TRUE(json) << json.error();
  write("tool.json", *json);
  write("schema.json", docs::json_schema());
  write("check.py",
        "import json, jsonschema\n"
        "d = json.load(open('tool.json', encoding='utf-8'))\n"
        "jsonschema.Draft202012Validator(json.load(open('schema.json'))).validate(d)\n"
        "c = [c for c in d['commands'] if c['path'] == ['tool', 'odd']][0]\n"
        "print('\\n'.join([c['about']] + [a['help'] for a in c['arguments']]), end='')\n");
  ASSERT_EQ(shell("/usr/bin/python3 check.py"), 0) << read("err");
  std::string expected(kOddAbout);
  for (const Arg& arg : kOddArgs) expected += "\n" + std::string(arg.help);
  EXPECT_EQ(read("out"), expected);
  EXPECT_EQ(json->find("secret"), std::string::npos);
}

// In the command reference, texts cannot open markup: table rows keep their
// three cell borders and code spans close.
TEST(Markdown, TextsCannotBreakTheTable) {
  const std::string md = docs::markdown_reference(kOddRoot);
  std::istringstream in(md);
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("| ")) continue;
    ++rows;
    int pipes = 0;
    int ticks = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '\\') {
        ++i;
        continue;
      }
      pipes += line[i] == '|';
      ticks += line[i] == '`';
    }
    EXPECT_EQ(pipes, 3) << line;
    EXPECT_EQ(ticks % 2, 0) << line;
  }
  EXPECT_EQ(rows, 1 + static_cast<int>(std::size(kOddArgs)));
  EXPECT_NE(md.find("\n## tool odd\n"), std::string::npos);
  EXPECT_EQ(md.find("secret"), std::string::npos);
}

// The completion scripts ask `tool`, a program that answers completion
// requests for this grammar as kiv does for its own.
class OddCompletion : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    path_ = "PATH='" + fs::path(KIV_ODD_TOOL).parent_path().string() + "':\"$PATH\" HOME=. ";
  }
  std::string path_;
};

TEST_F(OddCompletion, FishKeepsDescriptionsVerbatim) {
  const auto script = docs::generate(docs::Format::kFish, kOddRoot, "");
  ASSERT_TRUE(script) << script.error();
  write("tool.fish", *script);
  ASSERT_EQ(shell(path_ + "fish -N -c 'source tool.fish; complete -C \"tool \"; complete -C \"tool odd -\"'"), 0)
      << read("err");
  EXPECT_EQ(read("err"), "");
  const std::string out = read("out");
  EXPECT_NE(out.find("odd\t" + std::string(kOddAbout) + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("--level\t" + std::string(kOddArgs[2].help) + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("--quote\t" + std::string(kOddArgs[1].help) + "\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("secret"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(OddCompletion, ZshRunsWithoutEvaluatingTexts) {
  const auto script = docs::generate(docs::Format::kZsh, kOddRoot, "");
  ASSERT_TRUE(script) << script.error();
  fs::create_directory(dir_ / "functions");
  write("functions/_tool", *script);
  ASSERT_EQ(shell("zsh -n functions/_tool"), 0) << read("err");
  const std::string driver = KIV_ZSH_DRIVER;
  ASSERT_EQ(shell(path_ + "zsh -f '" + driver + "' \"$PWD/functions\" 'tool '"), 0) << read("err");
  EXPECT_EQ(read("out"), "odd\nplain\nhelp\n");
  ASSERT_EQ(shell(path_ + "zsh -f '" + driver + "' \"$PWD/functions\" 'tool odd --'"), 0) << read("err");
  std::string options = read("out");
  EXPECT_NE(options.find("--level\n"), std::string::npos) << options;
  EXPECT_NE(options.find("--quote\n"), std::string::npos) << options;
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(OddCompletion, BashCompletesWithoutBashCompletion) {
  const auto script = docs::generate(docs::Format::kBash, kOddRoot, "");
  ASSERT_TRUE(script) << script.error();
  write("tool.bash", *script);
  ASSERT_EQ(shell(path_ + "bash --norc -c 'source tool.bash; COMP_WORDS=(tool \"\"); COMP_CWORD=1; _tool; "
                  "echo \"${COMPREPLY[*]}\"'"),
            0)
      << read("err");
  EXPECT_EQ(read("out"), "odd plain help\n");
  EXPECT_EQ(read("err"), "");
}

// A value that names a folder completes folders only, in each shell: the
// program answers `dirs` and the scripts ask each shell for folders (zsh's
// `_files -/` offered the file beside the folder too; `_path_files -/` does not).
TEST_F(OddCompletion, FolderValuesCompleteFoldersOnly) {
  fs::create_directories(dir_ / "tree" / "notes");
  write("tree/stock.txt", "rice\n");
  write("tool.bash", *docs::generate(docs::Format::kBash, kOddRoot, ""));
  write("tool.fish", *docs::generate(docs::Format::kFish, kOddRoot, ""));
  fs::create_directory(dir_ / "functions");
  write("functions/_tool", *docs::generate(docs::Format::kZsh, kOddRoot, ""));
  ASSERT_EQ(shell(path_ + "bash --norc -c 'cd tree; source ../tool.bash; COMP_WORDS=(tool odd --into \"\"); "
                  "COMP_CWORD=3; _tool; echo \"${COMPREPLY[*]}\"'"),
            0)
      << read("err");
  // (Readline shows a word once, however often it is offered.)
  EXPECT_NE(read("out").find("notes"), std::string::npos) << read("out");
  EXPECT_EQ(read("out").find("stock"), std::string::npos) << read("out");
  const std::string driver = KIV_ZSH_DRIVER;
  ASSERT_EQ(shell("cd tree && " + path_ + "zsh -f '" + driver + "' \"$PWD/../functions\" 'tool odd --into '"), 0)
      << read("err");
  EXPECT_NE(read("out").find("notes"), std::string::npos) << read("out");
  EXPECT_EQ(read("out").find("stock"), std::string::npos) << read("out");
  ASSERT_EQ(shell("cd tree && " + path_ + "fish -N -c 'source ../tool.fish; complete -C \"tool odd --into \"'"), 0)
      << read("err");
  EXPECT_EQ(read("out").substr(0, 6), "notes/") << read("out");
  EXPECT_EQ(read("out").find("stock"), std::string::npos) << read("out");
}

// The program prints the same script as the installed one, for loading by
// hand (`source <(COMPLETE=bash tool)`).
TEST_F(OddCompletion, ProgramPrintsTheInstalledScripts) {
  for (auto [shell_name, format] : {std::pair{"bash", docs::Format::kBash}, std::pair{"zsh", docs::Format::kZsh},
                                    std::pair{"fish", docs::Format::kFish}}) {
    ASSERT_EQ(shell("COMPLETE=" + std::string(shell_name) + " '" + KIV_ODD_TOOL + "'"), 0) << read("err");
    EXPECT_EQ(read("out"), *docs::generate(format, kOddRoot, "")) << shell_name;
  }
}

// Names go into scripts unquoted, so generation refuses any that would need
// quoting rather than emit code that breaks or runs something.
struct BadNameCase {
  const char* name;
  Command root;
  std::string culprit;
};

constexpr Command kSpacedSubs[] = {argwright::command("two words", "x")};
constexpr Command kSubstitutionSubs[] = {argwright::command("$(touch pwned)", "x")};
constexpr Arg kBadLongArgs[] = {argwright::flag("f", "force;rm", "F")};
constexpr Arg kBadShortArgs[] = {argwright::flag("f", "force", "F").with_short('\'')};
constexpr Command kBadOptionSubs[] = {
    argwright::command("run", "x").args(kBadLongArgs)};  // unchecked: the engine refuses it too
constexpr Command kBadShortSubs[] = {argwright::command("run", "x").args(kBadShortArgs)};
constexpr argwright::Alias kBadAliases[] = {{"it's", true}};
constexpr Command kBadAliasSubs[] = {argwright::command("run", "x").with_aliases(kBadAliases)};
constexpr Command kDashSubs[] = {argwright::command("-run", "x")};

class BadNames : public testing::TestWithParam<BadNameCase> {};

TEST_P(BadNames, AreRefusedForEveryFormat) {
  for (docs::Format format : {docs::Format::kBash, docs::Format::kZsh, docs::Format::kFish, docs::Format::kMan}) {
    const auto generated = docs::generate(format, GetParam().root, "");
    ASSERT_FALSE(generated);
    EXPECT_NE(generated.error().find(GetParam().culprit), std::string::npos) << generated.error();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Docs, BadNames,
    testing::Values(BadNameCase{"Blank", argwright::command("t", "x").with_subcommands(kSpacedSubs), "two words"},
                    BadNameCase{"Substitution", argwright::command("t", "x").with_subcommands(kSubstitutionSubs),
                                "$(touch pwned)"},
                    BadNameCase{"LongOption", argwright::command("t", "x").with_subcommands(kBadOptionSubs),
                                "--force;rm"},
                    BadNameCase{"ShortOption", argwright::command("t", "x").with_subcommands(kBadShortSubs), "-'"},
                    BadNameCase{"ShownAlias", argwright::command("t", "x").with_subcommands(kBadAliasSubs), "it's"},
                    BadNameCase{"LeadingDash", argwright::command("t", "x").with_subcommands(kDashSubs), "-run"}),
    [](const testing::TestParamInfo<BadNameCase>& param) { return std::string(param.param.name); });

// ------------------------------------------- every kind of argument

using KindsGrammar = Scratch;

// The page lints clean and says what help says of each kind of argument,
// and what its tag cannot show: what an optional value means alone, that
// an option may be given again, where a global option is accepted. Each
// variable an argument reads is under ENVIRONMENT once, with every option
// it feeds.
TEST_F(KindsGrammar, ManPageLintsCleanAndStatesEveryKind) {
  const auto page = docs::generate(docs::Format::kMan, kinds::kKindsRoot, "2024-01-01");
  ASSERT_TRUE(page) << page.error();
  write("kinds.1", *page);
  ASSERT_EQ(shell("groff -man -Tutf8 -ww -z kinds.1"), 0) << read("err");
  EXPECT_EQ(read("err"), "");
  ASSERT_EQ(shell("mandoc -Tlint -W style kinds.1"), 0) << read("out") << read("err");
  EXPECT_EQ(read("out") + read("err"), "");

  ASSERT_EQ(shell("groff -man -Tutf8 -P-cbou kinds.1"), 0) << read("err");
  const std::string shown = squeeze_blanks(read("out"));
  for (std::string_view text : {
           "-v, --verbose Say more, once for each -v. May be given more than once; it counts the times given. "
           "Accepted by every command below kinds too. --color",
           "--color[=WHEN] When to colour the output. --color alone means --color=always. Accepted by every "
           "command below kinds too. [default: auto] [possible values: auto, always, never] [aliases: --colour] "
           "--[no-]pager",
           "--[no-]pager Page long output COMMANDS",
           "--dir DIR Where to put the files [env: KINDS_DIR] -x",
           "-x, --exclude EXCLUDE Leave out the files matching a pattern. May be given more than once. --mode",
           "--mode MODE How to copy [default: fast] [possible values: fast, safe] [aliases: --method] "
           "--[no-]progress",
           "--[no-]progress Show progress [default: true] --token",
           "--host HOST The host to talk to. Accepted by every command below kinds remote too. "
           "[env: KINDS_HOST] Its commands",
           "These variables give arguments their values when the command line does not: KINDS_DIR Where to put "
           "the files. Gives --dir of kinds sync its value when the command line does not. KINDS_TOKEN Token to "
           "sign in with. Gives --token of kinds sync its value when the command line does not. Token of the new "
           "remote. Gives --token of kinds remote add its value when the command line does not. KINDS_HOST The "
           "host to talk to. Gives --host of kinds remote its value when the command line does not.",
       })
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\nnot in:\n" << shown;

  // Global options once, where declared; hidden aliases never.
  const auto count = [&](std::string_view text) {
    int n = 0;
    for (std::size_t at = page->find(text); at != std::string::npos; at = page->find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(".TP\n\\fB\\-v\\fR, \\fB\\-\\-verbose\\fR\n"), 1) << *page;
  EXPECT_EQ(count(".TP\n\\fB\\-\\-host\\fR"), 1) << *page;
  EXPECT_EQ(page->find("\\-\\-how"), std::string::npos) << *page;
}

// Only a grammar whose arguments read variables has them on its page.
TEST(ManPage, ListsArgumentVariablesOnlyWhereThereAreAny) {
  for (const Command* root : {&cli::grammar::kRoot, &kOneNameRoot, &kOddRoot}) {
    const std::string page = docs::man_page(*root, "2024-01-01");
    EXPECT_EQ(page.find("These variables give arguments"), std::string::npos) << root->name;
  }
}

// The cells of every argument row of a command reference, as GFM shows them.
std::vector<std::pair<std::string, std::string>> argument_rows(const std::string& md) {
  std::istringstream in(md);
  std::vector<std::pair<std::string, std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("|") || line == "| Argument | Description |" || line == "|---|---|") continue;
    const std::vector<std::string> cells = gfm_cells(line);
    EXPECT_EQ(cells.size(), 2u) << line;
    if (cells.size() == 2) rows.emplace_back(shown_text(cells[0]), shown_text(cells[1]));
  }
  return rows;
}

// The command reference's cells say the same of each kind as the page.
TEST(Markdown, CellsStateEveryKind) {
  const auto md = docs::generate(docs::Format::kMarkdown, kinds::kKindsRoot, "");
  ASSERT_TRUE(md) << md.error();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"-v, --verbose",
       "Say more, once for each -v. May be given more than once; it counts the times given. Accepted by every "
       "command below kinds too."},
      {"--color[=<WHEN>]",
       "When to colour the output. Default: auto. Possible values: auto, always, never. --color alone means "
       "--color=always. Aliases: --colour. Accepted by every command below kinds too."},
      {"--[no-]pager", "Page long output"},
      {"--dir <DIR>", "Where to put the files. Read from KINDS_DIR when not given."},
      {"-x, --exclude <EXCLUDE>", "Leave out the files matching a pattern. May be given more than once."},
      {"--mode <MODE>", "How to copy. Default: fast. Possible values: fast, safe. Aliases: --method."},
      {"--[no-]progress", "Show progress. Default: true."},
      {"--token <TOKEN>", "Token to sign in with. Read from KINDS_TOKEN when not given."},
      {"<SOURCE>", "Required."},
      {"--host <HOST>",
       "The host to talk to. Read from KINDS_HOST when not given. Accepted by every command below kinds remote "
       "too."},
      {"<URL>", "Required."},
      {"--token <TOKEN>", "Token of the new remote. Read from KINDS_TOKEN when not given."},
  };
  EXPECT_EQ(argument_rows(*md), expected) << *md;
  EXPECT_EQ(md->find("--how"), std::string::npos) << *md;
}

// The grammar as JSON validates against its schema with every kind in it,
// says what each argument has beyond the common fields, and the schema
// refuses those fields written wrong.
TEST_F(KindsGrammar, JsonValidatesAndTheSchemaHoldsTheNewFields) {
  const auto json = docs::generate(docs::Format::kJson, kinds::kKindsRoot, "");
  ASSERT_TRUE(json) << json.error();
  write("kinds.json", *json);
  write("schema.json", docs::json_schema());
  write("check.py",
        "import copy, json, jsonschema\n"
        "d = json.load(open('kinds.json', encoding='utf-8'))\n"
        "v = jsonschema.Draft202012Validator(json.load(open('schema.json')))\n"
        "v.validate(d)\n"
        "common = {'id', 'kind', 'long', 'short', 'value_name', 'value_type', 'required', 'default', 'help'}\n"
        "for c in d['commands']:\n"
        "    for a in c['arguments']:\n"
        "        extra = {k: a[k] for k in a if k not in common}\n"
        "        print(' '.join(c['path']), a['id'], a['kind'], json.dumps(extra, sort_keys=True))\n"
        "def arg(doc, path, id):\n"
        "    return next(a for c in doc['commands'] if c['path'] == path for a in c['arguments'] if a['id'] == id)\n"
        "broken = {\n"
        "    'negatable false': lambda d: arg(d, ['kinds'], 'pager').update(negatable=False),\n"
        "    'global false': lambda d: arg(d, ['kinds'], 'verbose').update({'global': False}),\n"
        "    'a file hint': lambda d: arg(d, ['kinds', 'sync'], 'dir').update(value_hint='file'),\n"
        "    'an empty variable': lambda d: arg(d, ['kinds', 'sync'], 'dir').update(env=''),\n"
        "    'choices as text': lambda d: arg(d, ['kinds', 'sync'], 'mode').update(choices='fast'),\n"
        "    'an unknown kind': lambda d: arg(d, ['kinds'], 'verbose').update(kind='counted'),\n"
        "}\n"
        "for name, tamper in broken.items():\n"
        "    b = copy.deepcopy(d)\n"
        "    tamper(b)\n"
        "    if v.is_valid(b):\n"
        "        print('the schema accepts', name)\n");
  ASSERT_EQ(shell("/usr/bin/python3 check.py"), 0) << read("err");
  EXPECT_EQ(read("out"),
            "kinds verbose count {\"global\": true}\n"
            "kinds color option {\"aliases\": [\"colour\"], \"choices\": [\"auto\", \"always\", \"never\"], "
            "\"global\": true, \"missing_value\": \"always\"}\n"
            "kinds pager flag {\"negatable\": true}\n"
            "kinds sync dir option {\"env\": \"KINDS_DIR\", \"value_hint\": \"directory\"}\n"
            "kinds sync exclude repeated {}\n"
            "kinds sync mode option {\"aliases\": [\"method\"], \"choices\": [\"fast\", \"safe\"]}\n"
            "kinds sync progress flag {\"negatable\": true}\n"
            "kinds sync token option {\"env\": \"KINDS_TOKEN\"}\n"
            "kinds sync source positional {}\n"
            "kinds remote host option {\"env\": \"KINDS_HOST\", \"global\": true}\n"
            "kinds remote add url positional {}\n"
            "kinds remote add token option {\"env\": \"KINDS_TOKEN\"}\n");
}

// A completion script holds the code for the answers its program gives and
// no more, so that kiv's scripts stay as they were: the directory branch
// only where a value is hinted as a directory, bash's handling of choices
// attached with `=` only where an option has choices; and no mark of the
// template is left in any.
TEST(CompletionScripts, HoldOnlyTheBranchesTheirGrammarNeeds) {
  struct Row {
    docs::Format format;
    std::string_view directory_code;
    std::string_view choice_code;  // empty: the shell needs none
  };
  const Row rows[] = {
      {docs::Format::kBash, "compgen \"${only:--f}\"", "${cur%=*}="},
      {docs::Format::kZsh, "_files -/", ""},
      {docs::Format::kFish, "__fish_complete_directories", ""},
  };
  for (const Row& row : rows) {
    const std::string with = *docs::generate(row.format, kinds::kKindsRoot, "");
    const std::string without = *docs::generate(row.format, cli::grammar::kRoot, "");
    EXPECT_NE(with.find(row.directory_code), std::string::npos) << with;
    EXPECT_EQ(without.find(row.directory_code), std::string::npos) << without;
    EXPECT_EQ(without.find("directories"), std::string::npos) << without;
    if (!row.choice_code.empty()) {
      EXPECT_NE(with.find(row.choice_code), std::string::npos) << with;
      EXPECT_EQ(without.find(row.choice_code), std::string::npos) << without;
    }
    for (const std::string& script : {with, without})
      for (std::string_view mark : {"\n@+", "\n@-"}) EXPECT_EQ(script.find(mark), std::string::npos) << script;
  }
}

TEST(GoodNames, IncludeTheRealGrammarAndHiddenOddities) {
  EXPECT_TRUE(docs::check_names(cli::grammar::kRoot));
  EXPECT_TRUE(docs::check_names(kOddRoot));  // its odd name is hidden
}

}  // namespace
