// What a user of `pantry` meets: the records its command lines give, its
// errors and help, the way back from a record to words, completion, the
// program's streams and exit statuses, and, as installed, its manual page
// and its completion in real bash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "argwright/walk/complete.hpp"
#include "docs.hpp"
#include "grammar.hpp"

namespace {

using pantry::Pantry;

// Folds success and failure into one string so that both fit the same table. A failure is "!" and
// the error's kind. On success the root options come first in a fixed order, because the text form
// is made from the command alone: `-vC/tmp ls -al 5` gives "verbose in /tmp List { all: true,
// limit: Some(5) }".
std::string outcome(const std::vector<std::string>& words) {
  const auto parsed = argwright::parse_record<Pantry>(words);
  if (!parsed) return "!" + std::string(argwright::to_string(parsed.error().kind()));
  std::string out;
  if (parsed->verbose) out += "verbose ";
  if (parsed->quiet) out += "quiet ";
  if (parsed->directory) out += "in " + parsed->directory->native() + " ";
  return out + argwright::to_text(parsed->command);
}

// The words include the program's name, as argv does.
struct Line {
  std::vector<std::string> words;
  std::string expected;
};

// Empty because gtest needs a class only to carry the parameter type; each Line below becomes a
// test of its own.
class PantryParse : public testing::TestWithParam<Line> {};

TEST_P(PantryParse, GivesTheRecord) { EXPECT_EQ(outcome(GetParam().words), GetParam().expected); }

// The failing lines also pin down which error wins. In `-n -1` the "-1" is taken as the value of
// `-n` and then refused as an unsigned number, so the kind is ValueInvalid and not
// ArgumentNotRecognized. In `-hV` the help comes first and the version is not reached.
INSTANTIATE_TEST_SUITE_P(
    Lines, PantryParse,
    testing::Values(
        Line{{"pantry", "add", "rice"}, R"(Add { item: "rice", count: 1, shelf: None })"},
        Line{{"pantry", "add", "rice", "-n3", "-s", "top"}, R"(Add { item: "rice", count: 3, shelf: Some("top") })"},
        Line{{"pantry", "add", "--count=2", "rice"}, R"(Add { item: "rice", count: 2, shelf: None })"},
        // Short flags together, and a short option's value attached or apart.
        Line{{"pantry", "-vq", "list", "-a"}, "verbose quiet List { all: true, limit: None }"},
        Line{{"pantry", "-vC/tmp", "ls", "-al", "5"}, "verbose in /tmp List { all: true, limit: Some(5) }"},
        Line{{"pantry", "-C", "/tmp", "list", "-al5"}, "in /tmp List { all: true, limit: Some(5) }"},
        // Three levels, with a shown alias on the way.
        Line{{"pantry", "sh", "label", "set", "top", "dry goods"},
             R"(Shelf { command: Label { command: Set { shelf: "top", text: "dry goods" } } })"},
        Line{{"pantry", "shelf", "move", "rice", "top"}, R"(Shelf { command: Move { item: "rice", shelf: "top" } })"},
        // The trailing list, once started, takes every later word; the
        // hidden alias works.
        Line{{"pantry", "run", "ls", "x", "-l", "--all"}, R"(Exec { program: "ls", args: ["x", "-l", "--all"] })"},
        Line{{"pantry", "run", "ls", "-l"}, "!ArgumentNotRecognized"},
        Line{{"pantry", "exec", "--", "-x"}, R"(Exec { program: "-x", args: [] })"},
        // What fails.
        Line{{"pantry"}, "!CommandRequired"},
        Line{{"pantry", "shelf"}, "!HelpOnEmptyInput"},
        Line{{"pantry", "shelf", "label"}, "!CommandRequired"},
        Line{{"pantry", "add"}, "!RequiredValueMissing"},
        Line{{"pantry", "add", "rice", "-n", "-1"}, "!ValueInvalid"},
        Line{{"pantry", "-vx", "list"}, "!ArgumentNotRecognized"},
        Line{{"pantry", "list", "--limit", "3"}, "!ArgumentNotRecognized"},
        Line{{"pantry", "-hV"}, "!HelpShown"},
        Line{{"pantry", "-V"}, "!VersionShown"}));

TEST(PantryErrors, PointAtTheLetterAtFault) {
  const auto parsed = argwright::parse_record<Pantry>({"pantry", "-vxq", "list"});
  ASSERT_FALSE(parsed);
  const std::string& message = parsed.error().message();
  // The caret must stand under the `x` and not under the start of the word: two blanks of indent,
  // seven for "pantry ", then `-` and `v` make eleven columns before it.
  EXPECT_NE(message.find("  pantry -vxq list\n           ^\n"), std::string::npos) << message;
}

// The misspelt word is one level down, so the suggestion has to come from the subcommands of
// `shelf` and not from those of the root.
TEST(PantryErrors, SuggestASimilarCommand) {
  const auto parsed = argwright::parse_record<Pantry>({"pantry", "shelf", "lable"});
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().message().find("tip: a similar subcommand exists: 'label'"), std::string::npos)
      << parsed.error().message();
}

TEST(PantryHelp, ShowsShortOnlyOptionsAndShownAliases) {
  const auto list = argwright::parse_record<Pantry>({"pantry", "list", "--help"});
  ASSERT_FALSE(list);
  // Compared in full, because the alignment matters too: `-l <LIMIT>` has no long name, yet its
  // help text starts in the same column as the others.
  EXPECT_EQ(list.error().message(),
            "List the stock\n"
            "\n"
            "Usage: pantry list [OPTIONS]\n"
            "\n"
            "Options:\n"
            "  -a, --all   Show empty items too\n"
            "  -l <LIMIT>  Show at most this many\n"
            "  -h, --help  Print help\n");
  const auto root = argwright::parse_record<Pantry>({"pantry", "--help"});
  ASSERT_FALSE(root);
  const std::string& help = root.error().message();
  EXPECT_NE(help.find("  list   List the stock [aliases: ls]\n"), std::string::npos) << help;
  // Searches the whole help text and minds the case. The summary "Run a program..." passes, but a
  // lower-case "run" in any help text shown here, even inside a longer word, would fail the test.
  EXPECT_EQ(help.find("run"), std::string::npos) << help;
}

TEST(PantryRoundTrip, RecordsGoBackToWordsThatParseToThem) {
  using namespace pantry;
  // Each record holds something that is easily lost on the way to words: an item that looks like
  // an option, a limit of 0, a text that starts with two dashes and contains a blank, and
  // arguments that include an empty word and a bare `--`.
  const Pantry records[] = {
      Pantry{true, false, "/srv/pantry", Add{"-rice", 1, std::nullopt}},
      Pantry{false, true, std::nullopt, List{true, 0}},
      Pantry{false, false, std::nullopt, Shelf{Label{LabelSet{"top", "--dry goods"}}}},
      Pantry{false, false, std::nullopt, Exec{"ls", {"-l", "", "--", "x y"}}},
  };
  // Compares records and not words, since several command lines can give the same record, such as
  // `-n3` and `--count=3`.
  for (const Pantry& record : records) {
    const auto words = argwright::to_args(record);
    ASSERT_TRUE(words) << words.error().message();
    const auto parsed = argwright::parse_record<Pantry>(*words);
    ASSERT_TRUE(parsed) << argwright::to_shell_line(*words) << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, record) << argwright::to_shell_line(*words);
  }
  // The first `--` is needed because the arguments begin with `-l`, which would otherwise be read
  // as an option of `exec`; the second is an argument itself. The empty word and the one with a
  // blank are quoted to survive a shell. Index 3 is the Exec record above.
  EXPECT_EQ(argwright::to_shell_line(records[3]).value(), "pantry exec ls -- -l '' -- 'x y'");
}

// Keeps the order in which the candidates come, so the expectations below fix the order as well as
// the set.
std::vector<std::string> offered(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const auto& candidate : argwright::complete(pantry::kPantry, words).candidates) out.push_back(candidate.word);
  return out;
}

TEST(PantryCompletion, OffersWhatTheParserAccepts) {
  using V = std::vector<std::string>;
  // The last word is the one being completed, so an empty one asks for everything that may start
  // there. `run` is missing because it is a hidden alias.
  EXPECT_EQ(offered({"pantry", ""}), (V{"add", "list", "ls", "shelf", "sh", "exec", "help"}));
  EXPECT_EQ(offered({"pantry", "sh", "label", ""}), (V{"set", "clear", "help"}));
  EXPECT_EQ(offered({"pantry", "list", "-"}), (V{"--all", "-a", "-l", "--help", "-h"}));
  // Once `-a` has been given, both of its spellings drop out of the offer.
  EXPECT_EQ(offered({"pantry", "-v", "list", "-a", "-"}), (V{"-l", "--help", "-h"}));
  // The word after `-C` is a path, for which the grammar has no list of candidates, so the test
  // looks at the request for file names instead.
  const std::vector<std::string> directory_due = {"pantry", "-C", ""};
  EXPECT_TRUE(argwright::complete(pantry::kPantry, directory_due).files);
}

// The program as a shell runs it.
struct Outcome {
  // The exit status, or -1 if the shell did not exit normally.
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string and not as an error, so a caller that
// needs the file to exist has to check the content.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a line of `sh`.
Outcome shell(const std::string& line) {
  // The names are fixed, so each call overwrites the output of the one before; both files are read
  // back before the function returns.
  const std::string out = testing::TempDir() + "pantry_out";
  const std::string err = testing::TempDir() + "pantry_err";
  // The braces make the redirections cover the whole line, including one like `cd ... && bash
  // ...`, where they would otherwise apply to the last command only. The shell needs the `;`
  // before the closing brace.
  const int raw = std::system(("{ " + line + "; } >" + out + " 2>" + err).c_str());
  // WEXITSTATUS has a meaning only if WIFEXITED holds, so that is asked first.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

// The arguments go through the shell as one piece of text, so its quoting rules apply to them.
Outcome run(const std::string& args) { return shell(std::string(PANTRY_PROGRAM) + " " + args); }

TEST(PantryProgram, StreamsAndStatuses) {
  const Outcome record = run("-vq ls -a");
  EXPECT_EQ(record.status, 0);
  EXPECT_EQ(record.out, "List { all: true, limit: None }\n");
  const Outcome help = run("--help");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(help.out.rfind("Keep track of what is in stock\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  const Outcome version = run("-V");
  EXPECT_EQ(version.out, "pantry 0.3.0\n");
  const Outcome wrong = run("lst");
  EXPECT_EQ(wrong.status, 2);
  // A usage error leaves standard output empty, so a reader of a pipe sees nothing that could pass
  // for a record.
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err.rfind("error: unrecognized subcommand 'lst'", 0), 0u) << wrong.err;
}

// Each example on the page parses.
TEST(PantryDocs, ExamplesParse) {
  for (const argwright::docs::Example& example : pantry::kExamples) {
    std::vector<std::string> words;
    // Splits at blanks and knows no quotes, so an example must not need any; this is why the label
    // in kExamples is `dry-goods` and not two words.
    std::istringstream in{std::string(example.line)};
    for (std::string word; in >> word;) words.push_back(word);
    const auto parsed = argwright::parse_record<Pantry>(words);
    // gtest evaluates the streamed message only on failure, so `error()` is not called on a
    // successful parse.
    EXPECT_TRUE(parsed) << example.line << ": " << parsed.error().message();
  }
}

// --------------------------------------------- as installed (to PANTRY_STAGED)

std::string staged(std::string_view path) { return std::string(PANTRY_STAGED) + "/" + std::string(path); }

// The program prints the script that was installed, for loading by hand.
TEST(PantryInstalled, ProgramPrintsTheInstalledScripts) {
  // Pairs the value given to COMPLETE with the path of that shell's script below the staged
  // prefix.
  const std::pair<const char*, const char*> scripts[] = {
      {"bash", "share/bash-completion/completions/pantry"},
      {"zsh", "share/zsh/site-functions/_pantry"},
      {"fish", "share/fish/vendor_completions.d/pantry.fish"},
  };
  for (const auto& [name, path] : scripts) {
    const Outcome printed = shell("COMPLETE=" + std::string(name) + " '" + staged("bin/pantry") + "'");
    EXPECT_EQ(printed.status, 0) << name << printed.err;
    const std::string installed = slurp(staged(path));
    // Since a missing file reads as empty, this check keeps a missing script and an empty answer
    // from comparing equal below.
    EXPECT_NE(installed.find("COMPLETE="), std::string::npos) << path;
    EXPECT_EQ(printed.out, installed) << name;
  }
}

// man renders the page with every shown command as a heading, and nothing
// of the hidden alias.
TEST(PantryInstalled, ManualPageShowsTheCommands) {
  if (shell("command -v man").status != 0) GTEST_SKIP() << "man is not installed";
  // The fixed width keeps line breaks independent of the terminal, `-P cat` avoids a pager, and
  // `-l` reads the named file instead of searching the manual path.
  const Outcome page = shell("MANWIDTH=80 man -P cat -l '" + staged("share/man/man1/pantry.1") + "'");
  ASSERT_EQ(page.status, 0) << page.err;
  std::set<std::string> lines;
  std::istringstream in(page.out);
  for (std::string line; std::getline(in, line);) {
    // Headings are indented by differing amounts, so the indent is dropped to compare whole lines.
    // On a line of blanks the search gives npos, and the erase then empties it.
    line.erase(0, line.find_first_not_of(' '));
    lines.insert(line);
  }
  // Whole lines are looked up so that "pantry shelf" is not satisfied by "pantry shelf move".
  for (const char* heading : {"pantry add", "pantry list", "pantry shelf", "pantry shelf move", "pantry shelf label",
                              "pantry shelf label set", "pantry shelf label clear", "pantry exec", "COMPLETION",
                              "EXAMPLES"})
    EXPECT_EQ(lines.count(heading), 1u) << heading << " is not a line of:\n" << page.out;
  EXPECT_NE(page.out.find("Move an item to another shelf"), std::string::npos) << page.out;
  EXPECT_EQ(page.out.find("pantry run"), std::string::npos) << page.out;
}

// bash, with bash-completion loading the installed script by the command's
// name as an interactive shell does (or the script sourced where there is
// no bash-completion), completes what the parser accepts; the program is
// found on PATH, and file names come from the folder it runs in.
TEST(PantryInstalled, BashCompletesThroughTheInstalledScript) {
  struct Case {
    std::string line;
    std::string offered;  // sorted, blank-separated
  };
  // A trailing blank asks for a new word; without it the last word is still being completed. The
  // last case expects nothing, because a count has no candidates and must not fall back to file
  // names.
  const Case cases[] = {
      {"pantry ", "add exec help list ls sh shelf"},
      {"pantry sh label ", "clear help set"},
      {"pantry -v list -", "--all --help -a -h -l"},
      {"pantry -C st", "stock.txt"},
      {"pantry add rice --count ", ""},
  };
  // Cleared first because a failed assertion below returns early and leaves the folder behind. The
  // `notes` folder is there as a name that `st` must not match.
  const std::filesystem::path scratch = std::filesystem::path(testing::TempDir()) / "pantry_bash";
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch / "notes");
  // The temporary stream is destroyed at the end of the statement, so the file is written and
  // closed before bash runs.
  std::ofstream(scratch / "stock.txt") << "rice\n";
  // Plays the part of an interactive bash: it asks `complete -p` for the registered function, sets
  // the COMP_ variables and calls it. For `pantry -C st` the words are pantry, -C and st,
  // COMP_CWORD is 2, and the function gets "pantry", "st" and "-C". `read` drops a trailing blank,
  // so an empty word is added for it. The final `echo` gives every case exactly one line, even
  // when nothing is offered.
  std::ofstream(scratch / "complete.bash") << R"(
if [[ -r /usr/share/bash-completion/bash_completion ]]; then
    source /usr/share/bash-completion/bash_completion
    __load_completion pantry || exit 3
else
    source "$PANTRY_STAGED/share/bash-completion/completions/pantry" || exit 3
fi
fn=$(complete -p pantry | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
for line in "$@"; do
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line} COMPREPLY=()
    "$fn" pantry "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'
    echo
done
)";
  // XDG_DATA_DIRS leads bash-completion to the staged script and PATH to the staged program, while
  // HOME and the two bash options keep the user's own set-up out. `$PATH` stands in double quotes
  // so that the outer shell still expands it.
  std::string command = "cd '" + scratch.string() + "' && HOME=. PANTRY_STAGED='" + staged("") +
                        "' XDG_DATA_DIRS='" + staged("share") + "' PATH='" + staged("bin") +
                        "':\"$PATH\" bash --norc --noprofile complete.bash";
  // Each line is quoted as one argument, which keeps the trailing blank that some cases depend on.
  for (const Case& c : cases) command += " '" + c.line + "'";
  const Outcome completed = shell(command);
  ASSERT_EQ(completed.status, 0) << completed.err;
  std::istringstream in(completed.out);
  // The script answers in the order of its arguments, so the lines are matched to the cases by
  // position.
  for (const Case& c : cases) {
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, c.offered) << c.line;
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
