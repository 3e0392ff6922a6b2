// What a user of `satchel` meets: the records its command lines give, with
// every kind of argument the engine has, its errors and help, the way back
// from a record to words, completion, the program's streams and exit
// statuses, and, as installed, its manual page and its completion in real
// bash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "argwright/walk/complete.hpp"
#include "argwright/walk/environment.hpp"
#include "docs.hpp"
#include "grammar.hpp"

namespace {

using satchel::Archive;
using satchel::ByteSize;
using satchel::Exec;
using satchel::Format;
using satchel::Satchel;
using satchel::When;

// The fields of `record` that differ from those of a record of no values,
// in the text form: what a command line changed. Sub-commands are left out.
template <class R>
std::string changed(const R& record) {
  const auto texts = [](const R& r) {
    std::vector<std::string> out;
    argwright::for_each_field(r, [&]<class T>(const argwright::FieldInfo& info, const T& field) {
      if constexpr (!argwright::is_subcommand_field<T>)
        out.push_back(std::string(info.name) + ": " + argwright::to_text(field));
      return true;
    });
    return out;
  };
  const std::vector<std::string> given = texts(record);
  const std::vector<std::string> plain = texts(R{});
  std::string out;
  for (std::size_t i = 0; i < given.size(); ++i)
    if (given[i] != plain[i]) out += (out.empty() ? "" : ", ") + given[i];
  return out;
}

// What a line gives: the root's changed fields, then the command's, or the
// kind of the error.
std::string outcome(const std::vector<std::string>& words, const std::vector<std::string_view>& variables) {
  const auto parsed = argwright::parse_record<Satchel>(words, argwright::Environment(variables));
  if (!parsed) return "!" + std::string(argwright::to_string(parsed.error().kind()));
  const std::string root = changed(*parsed);
  const std::string command = std::visit(
      [](const auto& record) {
        const std::string fields = changed(record);
        return std::string(record.kName) + (fields.empty() ? "" : " { " + fields + " }");
      },
      static_cast<const satchel::Commands::variant&>(parsed->command));
  return (root.empty() ? "" : root + " | ") + command;
}

struct Line {
  std::vector<std::string> words;
  std::vector<std::string_view> variables;  // the environment, "NAME=value"
  std::string expected;
};

void PrintTo(const Line& line, std::ostream* os) { *os << argwright::to_shell_line(line.words); }

class SatchelParse : public testing::TestWithParam<Line> {};

TEST_P(SatchelParse, GivesTheRecord) {
  EXPECT_EQ(outcome(GetParam().words, GetParam().variables), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SatchelParse,
    testing::Values(
        // One mode each, --get being --extract's alias and --delete bound to `delete_`.
        Line{{"satchel", "archive", "-c", "-f", "out.tar", "src", "docs"}, {},
             R"(Archive { create: true, file: "out.tar", paths: ["src", "docs"] })"},
        Line{{"satchel", "a", "--get", "-f", "b.tar"}, {}, R"(Archive { extract: true, file: "b.tar" })"},
        Line{{"satchel", "archive", "--delete", "-f", "b.tar", "old"}, {},
             R"(Archive { delete: true, file: "b.tar", paths: ["old"] })"},
        // Paths among options, a repeated option in the order given, and a
        // global option given below the command that declares it.
        Line{{"satchel", "archive", "-c", "src", "-f", "o.tar", "--exclude", ".git", "docs", "-v", "--exclude", "*.o"},
             {},
             R"(verbose: 1 | Archive { create: true, file: "o.tar", exclude: [".git", "*.o"], paths: ["src", "docs"] })"},
        // Short options together; a count adds up over the levels.
        Line{{"satchel", "-v", "archive", "-xvvf", "b.tar"}, {}, R"(verbose: 3 | Archive { extract: true, file: "b.tar" })"},
        // -h is --dereference in archive, where help is --help only.
        Line{{"satchel", "archive", "-ch", "-f", "o.tar", "src"}, {},
             R"(Archive { create: true, file: "o.tar", dereference: true, paths: ["src"] })"},
        Line{{"satchel", "archive", "--help"}, {}, "!HelpShown"},
        Line{{"satchel", "-h"}, {}, "!HelpShown"},
        Line{{"satchel", "-V"}, {}, "!VersionShown"},
        Line{{"satchel", "archive", "-V"}, {}, "!ArgumentNotRecognized"},
        // The negatable flag: the last one given wins.
        Line{{"satchel", "archive", "-t", "-f", "b", "--no-recursion"}, {},
             R"(Archive { list: true, file: "b", recursion: false })"},
        Line{{"satchel", "archive", "-t", "-f", "b", "--no-recursion", "--recursion"}, {},
             R"(Archive { list: true, file: "b" })"},
        // The optional value: alone, or attached; a word after it is a word of its own.
        Line{{"satchel", "--color", "archive", "-t", "-f", "b"}, {}, R"(color: always | Archive { list: true, file: "b" })"},
        Line{{"satchel", "archive", "-t", "-f", "b", "--color=never"}, {},
             R"(color: never | Archive { list: true, file: "b" })"},
        Line{{"satchel", "archive", "-t", "-f", "b", "--color", "never"}, {},
             R"(color: always | Archive { list: true, file: "b", paths: ["never"] })"},
        Line{{"satchel", "--color", "never", "archive"}, {}, "!CommandNotRecognized"},
        Line{{"satchel", "--color=sometimes", "archive"}, {}, "!ValueInvalid"},
        // Choices bound to an enum.
        Line{{"satchel", "archive", "-c", "-f", "o", "--format", "gnu"}, {},
             R"(Archive { create: true, file: "o", format: gnu })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--format", "zip"}, {}, "!ValueInvalid"},
        // A signed number: a negative one is a value, apart or attached.
        Line{{"satchel", "archive", "-c", "-f", "o", "--zstd", "--level", "-5"}, {},
             R"(Archive { create: true, file: "o", zstd: true, level: -5 })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--level=-7", "--zstd"}, {},
             R"(Archive { create: true, file: "o", zstd: true, level: -7 })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--zstd", "--level", "-x"}, {}, "!ValueInvalid"},
        // A decimal number.
        Line{{"satchel", "archive", "-c", "-f", "o", "--rate-limit", "2.5"}, {},
             R"(Archive { create: true, file: "o", rate_limit: Some(2.5) })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--rate-limit", "1e-1"}, {},
             R"(Archive { create: true, file: "o", rate_limit: Some(0.1) })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--rate-limit", "fast"}, {}, "!ValueInvalid"},
        // The value type of its own: read by its codec, shown as it writes it.
        Line{{"satchel", "archive", "-c", "-f", "o", "--volume-size", "650M"}, {},
             R"(Archive { create: true, file: "o", volume_size: Some("650M") })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--volume-size", "1048576"}, {},
             R"(Archive { create: true, file: "o", volume_size: Some("1M") })"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--volume-size", "0"}, {}, "!ValueInvalid"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--volume-size", "17179869184G"}, {}, "!ValueInvalid"},
        // The environment stands in for -f: the words first, then the variable.
        Line{{"satchel", "archive", "-t"}, {"SATCHEL_ARCHIVE=/srv/b.tar"}, R"(Archive { list: true, file: "/srv/b.tar" })"},
        Line{{"satchel", "archive", "-t", "-f", "x.tar"}, {"SATCHEL_ARCHIVE=/srv/b.tar"},
             R"(Archive { list: true, file: "x.tar" })"},
        Line{{"satchel", "archive", "-t"}, {}, "!RequiredValueMissing"},
        Line{{"satchel", "archive", "-t"}, {"SATCHEL_ARCHIVE="}, "!ValueInvalid"},
        Line{{"satchel", "exec", "--", "ls"}, {"SATCHEL_ARCHIVE=/srv/b.tar"}, "!RequiredValueMissing"},
        // A conflict, a requirement and the group of modes.
        Line{{"satchel", "archive", "-c", "-f", "o", "--volume-size", "1G", "--zstd"}, {}, "!ArgumentConflict"},
        Line{{"satchel", "archive", "-c", "-f", "o", "--level", "5"}, {}, "!RequiredValueMissing"},
        Line{{"satchel", "archive", "-f", "o", "src"}, {}, "!RequiredValueMissing"},
        Line{{"satchel", "archive", "-c", "-x", "-f", "o"}, {}, "!ArgumentConflict"},
        // Global options either side of the command, once.
        Line{{"satchel", "-C", "/srv", "archive", "-t", "-f", "b"}, {},
             R"(directory: Some("/srv") | Archive { list: true, file: "b" })"},
        Line{{"satchel", "archive", "-t", "-f", "b", "-C", "/srv"}, {},
             R"(directory: Some("/srv") | Archive { list: true, file: "b" })"},
        Line{{"satchel", "-C", "/a", "archive", "-t", "-f", "b", "-C", "/b"}, {}, "!ArgumentNotRecognized"},
        // `--` ends the options; exec's command comes only after it and takes every word.
        Line{{"satchel", "archive", "-c", "-f", "o", "--", "-weird", "--zstd"}, {},
             R"(Archive { create: true, file: "o", paths: ["-weird", "--zstd"] })"},
        Line{{"satchel", "exec", "-f", "t.tar", "--", "make", "-j4", "--keep"}, {},
             R"(Exec { file: "t.tar", command: ["make", "-j4", "--keep"] })"},
        Line{{"satchel", "exec", "-kf", "t.tar", "--", "ls"}, {}, R"(Exec { file: "t.tar", keep: true, command: ["ls"] })"},
        Line{{"satchel", "exec", "-f", "t.tar", "make"}, {}, "!ArgumentNotRecognized"},
        Line{{"satchel", "exec", "-f", "t.tar", "--"}, {}, "!RequiredValueMissing"},
        Line{{"satchel"}, {}, "!CommandRequired"}));

// Errors in full: the reason, the words with carets under the one at fault
// (the later of two that may not go together), a tip where one helps, and
// the usage of the command concerned.
TEST(SatchelErrors, ShowTheReasonAndPointAtTheWord) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string_view> variables;
    std::string message;
  };
  const std::string archive_usage =
      "Usage: satchel archive [OPTIONS] --file <ARCHIVE> [PATH]...\n\nFor more information, try '--help'.\n";
  const Case cases[] = {
      {{"satchel", "archive", "-c", "-f", "o.tar", "--volume-size", "650M", "--zstd", "src"},
       {},
       "error: the argument '--zstd' cannot be used with '--volume-size <SIZE>'\n\n"
       "  satchel ... -f o.tar --volume-size 650M --zstd src\n"
       "                                          ^^^^^^\n\n" +
           archive_usage},
      {{"satchel", "archive", "-c", "-f", "o.tar", "-t"},
       {},
       "error: the argument '--list' cannot be used with '--create'\n\n"
       "  satchel archive -c -f o.tar -t\n"
       "                              ^^\n\n" +
           archive_usage},
      {{"satchel", "archive", "-f", "o.tar", "src"},
       {},
       "error: the following required arguments were not provided:\n"
       "  <--create|--extract|--list|--delete>\n\n" +
           archive_usage},
      {{"satchel", "archive", "-c", "-f", "o.tar", "--volume-size", "12X"},
       {},
       "error: invalid value '12X' for '--volume-size <SIZE>': expected a number of bytes, or of KiB, MiB or GiB "
       "with k, M or G after it (650M), under 16 EiB\n\n"
       "  satchel ... -c -f o.tar --volume-size 12X\n"
       "                                        ^^^\n\n" +
           archive_usage},
      {{"satchel", "archive", "-c", "-f", "o.tar", "--format", "paxx"},
       {},
       "error: invalid value 'paxx' for '--format <FORMAT>': possible values are ustar, pax, gnu\n\n"
       "  satchel ... -c -f o.tar --format paxx\n"
       "                                   ^^^^\n\n"
       "  tip: a similar value exists: 'pax'\n\n" +
           archive_usage},
      {{"satchel", "archive", "-cqf", "o.tar"},
       {},
       "error: unexpected argument '-q' found\n\n"
       "  satchel archive -cqf o.tar\n"
       "                    ^\n\n"
       "  tip: '-q' is not an option of 'satchel archive', whose short options are '-c', '-x', '-t', '-f' and "
       "'-h'\n\n" +
           archive_usage},
      {{"satchel", "archive", "-t"},
       {"SATCHEL_ARCHIVE="},
       "error: invalid value '' for '--file <ARCHIVE>' from the environment variable SATCHEL_ARCHIVE: a path must "
       "not be empty\n\n" +
           archive_usage},
      {{"satchel", "exec", "-f", "t.tar"},
       {},
       "error: the following required arguments were not provided:\n"
       "  -- <COMMAND>...\n\n"
       "Usage: satchel exec [OPTIONS] --file <ARCHIVE> -- <COMMAND>...\n\n"
       "For more information, try '--help'.\n"},
  };
  for (const Case& c : cases) {
    const auto parsed = argwright::parse_record<Satchel>(c.words, argwright::Environment(c.variables));
    ASSERT_FALSE(parsed) << argwright::to_shell_line(c.words);
    EXPECT_EQ(parsed.error().message(), c.message);
  }
}

std::string help_of(const std::vector<std::string>& words) {
  const auto parsed = argwright::parse_record<Satchel>(words);
  EXPECT_FALSE(parsed);
  if (parsed) return {};
  EXPECT_EQ(parsed.error().kind(), argwright::ErrorKind::HelpShown);
  return parsed.error().message();
}

// Help in full: notes for defaults, the variable, choices and aliases, a
// negatable flag's two names, the optional value, -h taken over, and the
// root's global options under each command.
TEST(SatchelHelp, ShowsEveryKindOfArgument) {
  const std::string globals =
      "Global options:\n"
      "  -v, --verbose          Say more; twice, about every member\n"
      "      --color[=<WHEN>]   Colour the output [default: auto] [possible values: auto, always, never]\n"
      "  -C, --directory <DIR>  Work in DIR\n";
  EXPECT_EQ(help_of({"satchel", "--help"}),
            "Pack files into archives and take them out again\n"
            "\n"
            "Usage: satchel [OPTIONS] <COMMAND>\n"
            "\n"
            "Commands:\n"
            "  archive  Create, extract, list or edit an archive [aliases: a]\n"
            "  exec     Unpack an archive into a scratch folder and run a command there\n"
            "  help     Print this message or the help of the given subcommand(s)\n"
            "\n"
            "Options:\n"
            "  -v, --verbose          Say more; twice, about every member\n"
            "      --color[=<WHEN>]   Colour the output [default: auto] [possible values: auto, always, never]\n"
            "  -C, --directory <DIR>  Work in DIR\n"
            "  -h, --help             Print help\n"
            "  -V, --version          Print version\n");
  EXPECT_EQ(help_of({"satchel", "a", "--help"}),
            "Create, extract, list or edit an archive\n"
            "\n"
            "Usage: satchel archive [OPTIONS] --file <ARCHIVE> [PATH]...\n"
            "\n"
            "Arguments:\n"
            "  [PATH]...  What to archive, or the members to take out, list or remove\n"
            "\n"
            "Options:\n"
            "  -c, --create                  Write a new archive of the paths\n"
            "  -x, --extract                 Take members out, all or those named [aliases: --get]\n"
            "  -t, --list                    List members, all or those named\n"
            "      --delete                  Remove the named members from the archive\n"
            "  -f, --file <ARCHIVE>          The archive to read or write [env: SATCHEL_ARCHIVE]\n"
            "      --zstd                    Compress with zstd\n"
            "      --level <LEVEL>           zstd's level, from -7 (fastest) to 22 (smallest) [default: 3]\n"
            "      --volume-size <SIZE>      Split the archive into volumes of SIZE bytes (512k, 650M, 4G)\n"
            "      --rate-limit <MIB_PER_S>  Read and write at most this many MiB a second\n"
            "      --format <FORMAT>         The layout of a new archive [default: pax] [possible values: ustar,\n"
            "                                pax, gnu]\n"
            "      --exclude <PATTERN>       Leave out paths matching PATTERN\n"
            "      --[no-]recursion          Descend into folders [default: true]\n"
            "  -h, --dereference             Archive what symbolic links point to\n"
            "      --help                    Print help\n"
            "\n" +
                globals);
  EXPECT_EQ(help_of({"satchel", "help", "exec"}),
            "Unpack an archive into a scratch folder and run a command there\n"
            "\n"
            "Usage: satchel exec [OPTIONS] --file <ARCHIVE> -- <COMMAND>...\n"
            "\n"
            "Arguments:\n"
            "  -- <COMMAND>...  The command to run there, and its arguments\n"
            "\n"
            "Options:\n"
            "  -f, --file <ARCHIVE>  The archive to unpack\n"
            "  -k, --keep            Keep the scratch folder afterwards\n"
            "  -h, --help            Print help\n"
            "\n" +
                globals);
}

// The way back: words that parse to an equal record, every kind of field
// set away from its default, values that read as options included.
TEST(SatchelRoundTrip, RecordsGoBackToWordsThatParseToThem) {
  const Satchel records[] = {
      Satchel{.verbose = 2,
              .color = When::kNever,
              .directory = "/srv",
              .command = Archive{.create = true,
                                 .file = "o.tar",
                                 .zstd = true,
                                 .level = -5,
                                 .exclude = {"-x", ".git"},
                                 .paths = {"-weird", "src"}}},
      Satchel{.command = Archive{.delete_ = true,
                                 .file = "-b.tar",
                                 .volume_size = ByteSize{650u << 20},
                                 .rate_limit = -0.5,
                                 .format = Format::kGnu,
                                 .recursion = false,
                                 .dereference = true,
                                 .paths = {"old"}}},
      Satchel{.command = Archive{.extract = true, .file = "b.tar", .rate_limit = 1e-7}},
      Satchel{.color = When::kAlways, .command = Exec{.file = "t.tar", .keep = true, .command = {"make", "--", "-j4", ""}}},
  };
  for (const Satchel& record : records) {
    const auto words = argwright::to_args(record);
    ASSERT_TRUE(words) << words.error().message();
    const auto parsed = argwright::parse_record<Satchel>(*words);
    ASSERT_TRUE(parsed) << argwright::to_shell_line(*words) << ": " << parsed.error().message();
    EXPECT_EQ(*parsed, record) << argwright::to_shell_line(*words);
  }
  EXPECT_EQ(argwright::to_shell_line(records[0]).value(),
            "satchel --verbose --verbose '--color=never' --directory /srv archive --create --file o.tar --zstd "
            "--level -5 '--exclude=-x' --exclude .git -- -weird src");
}

// A value that no word carries fails, naming the field, instead of giving
// words that parse to something else.
TEST(SatchelRoundTrip, ValuesNoWordCarriesNameTheField) {
  const auto zero =
      argwright::to_args(Satchel{.command = Archive{.create = true, .file = "o", .volume_size = ByteSize{0}}});
  ASSERT_FALSE(zero);
  EXPECT_EQ(zero.error().message(),
            "cannot write 'archive' field 'volume_size' as arguments: its codec wrote '0', which it does not read "
            "back: a volume holds at least one byte");
  const auto nothing_to_run = argwright::to_args(Satchel{.command = Exec{.file = "t.tar"}});
  ASSERT_FALSE(nothing_to_run);
  EXPECT_EQ(nothing_to_run.error().message(),
            "cannot write 'exec' field 'command' as arguments: a required list needs at least one value");
}

std::vector<std::string> offered(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const auto& candidate : argwright::complete(satchel::kSatchel, words).candidates) out.push_back(candidate.word);
  return out;
}

TEST(SatchelCompletion, OffersWhatTheParserAccepts) {
  using V = std::vector<std::string>;
  EXPECT_EQ(offered({"satchel", ""}), (V{"archive", "a", "exec", "help"}));
  // Every name help shows, but those given once already; then the global options, then help.
  EXPECT_EQ(offered({"satchel", "archive", "-c", "-f", "o", "--no-recursion", "-"}),
            (V{"--extract", "-x", "--get", "--list", "-t", "--delete", "--zstd", "--level",
               "--volume-size", "--rate-limit", "--format", "--exclude", "--recursion", "--no-recursion",
               "--dereference", "-h", "--verbose", "-v", "--color", "--directory", "-C", "--help"}));
  EXPECT_EQ(offered({"satchel", "-C", "/srv", "exec", "--k"}), (V{"--keep"}));
  EXPECT_EQ(offered({"satchel", "--color="}), (V{"--color=auto", "--color=always", "--color=never"}));
  EXPECT_EQ(offered({"satchel", "a", "--format", "p"}), (V{"pax"}));
  const V folder_due = {"satchel", "-C", ""};
  const auto folder = argwright::complete(satchel::kSatchel, folder_due);
  EXPECT_TRUE(folder.directories && !folder.files);
  const V file_due = {"satchel", "a", "-c", "-f", ""};
  const auto file = argwright::complete(satchel::kSatchel, file_due);
  EXPECT_TRUE(file.files && !file.directories);
  EXPECT_EQ(offered({"satchel", "exec", "-f", "t.tar", "--", "-"}), V{});
}

// The program as a shell runs it.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a line of `sh`.
Outcome shell(const std::string& line) {
  const std::string out = testing::TempDir() + "satchel_out";
  const std::string err = testing::TempDir() + "satchel_err";
  const int raw = std::system(("{ " + line + "; } >" + out + " 2>" + err).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

Outcome run(const std::string& args) { return shell(std::string(SATCHEL_PROGRAM) + " " + args); }

// The program reads its own environment for -f.
TEST(SatchelProgram, StreamsStatusesAndTheEnvironment) {
  const Outcome record = shell("SATCHEL_ARCHIVE=/srv/b.tar " + std::string(SATCHEL_PROGRAM) + " -vv a --delete old");
  EXPECT_EQ(record.status, 0) << record.err;
  EXPECT_EQ(record.out,
            "Satchel { verbose: 2, color: auto, directory: None, command: Archive { create: false, extract: false, "
            "list: false, delete: true, file: \"/srv/b.tar\", zstd: false, level: 3, volume_size: None, rate_limit: "
            "None, format: pax, exclude: [], recursion: true, dereference: false, paths: [\"old\"] } }\n");
  const Outcome help = run("exec --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Unpack an archive into a scratch folder and run a command there\n", 0), 0u) << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(run("-V").out, "satchel 1.4.0\n");
  const Outcome missing = shell("env -u SATCHEL_ARCHIVE " + std::string(SATCHEL_PROGRAM) + " archive -t");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err.rfind("error: the following required arguments were not provided:\n  --file <ARCHIVE>\n", 0), 0u)
      << missing.err;
}

// Each example on the page parses.
TEST(SatchelDocs, ExamplesParse) {
  for (const argwright::docs::Example& example : satchel::kExamples) {
    std::vector<std::string> words;
    std::istringstream in{std::string(example.line)};
    for (std::string word; in >> word;) words.push_back(word);
    const auto parsed = argwright::parse_record<Satchel>(words);
    EXPECT_TRUE(parsed) << example.line << ": " << parsed.error().message();
  }
}

// --------------------------------------------- as installed (to SATCHEL_STAGED)

std::string staged(std::string_view path) { return std::string(SATCHEL_STAGED) + "/" + std::string(path); }

// The program prints the script that was installed, for loading by hand.
TEST(SatchelInstalled, ProgramPrintsTheInstalledScripts) {
  const std::pair<const char*, const char*> scripts[] = {
      {"bash", "share/bash-completion/completions/satchel"},
      {"zsh", "share/zsh/site-functions/_satchel"},
      {"fish", "share/fish/vendor_completions.d/satchel.fish"},
  };
  for (const auto& [name, path] : scripts) {
    const Outcome printed = shell("COMPLETE=" + std::string(name) + " '" + staged("bin/satchel") + "'");
    EXPECT_EQ(printed.status, 0) << name << printed.err;
    const std::string installed = slurp(staged(path));
    EXPECT_NE(installed.find("COMPLETE="), std::string::npos) << path;
    EXPECT_EQ(printed.out, installed) << name;
  }
}

// man renders the page with each command as a heading, every note help
// gives beside an argument, and the variable -f falls back to; groff and
// mandoc, where installed, find nothing to warn about.
TEST(SatchelInstalled, ManualPageDocumentsEveryKindOfArgument) {
  if (shell("command -v man").status != 0) GTEST_SKIP() << "man is not installed";
  const std::string source = staged("share/man/man1/satchel.1");
  const Outcome page = shell("MANWIDTH=200 man -P cat -l '" + source + "'");
  ASSERT_EQ(page.status, 0) << page.err;
  std::set<std::string> lines;
  std::istringstream in(page.out);
  for (std::string line; std::getline(in, line);) {
    line.erase(0, line.find_first_not_of(' '));
    lines.insert(line);
  }
  for (const char* line :
       {"satchel archive", "satchel exec", "satchel exec [OPTIONS] --file <ARCHIVE> -- <COMMAND>...",
        "-x, --extract", "Take members out, all or those named [aliases: --get]",
        "The archive to read or write [env: SATCHEL_ARCHIVE]", "--color[=WHEN]",
        "--[no-]recursion",
        "-h, --dereference", "SATCHEL_ARCHIVE",
        "-- <COMMAND>...",
        "ENVIRONMENT", "EXAMPLES"})
    EXPECT_EQ(lines.count(line), 1u) << line << " is not a line of:\n" << page.out;
  // Notes and the variable's entry, inside their paragraphs.
  for (const char* part : {"Accepted by every command below satchel too. [default: auto] [possible values: auto, always, never]",
                           "Gives --file of satchel archive its value"})
    EXPECT_NE(page.out.find(part), std::string::npos) << part << " is not in:\n" << page.out;
  if (shell("command -v groff").status == 0) {
    const Outcome groff = shell("groff -man -Tutf8 -ww -z '" + source + "'");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
  }
  if (shell("command -v mandoc").status == 0) {
    const Outcome mandoc = shell("mandoc -Tlint -W style '" + source + "'");
    EXPECT_EQ(mandoc.status, 0) << mandoc.out << mandoc.err;
  }
}

// bash, with bash-completion loading the installed script by the command's
// name as an interactive shell does (or the script sourced where there is
// no bash-completion), completes what the parser accepts. The line is split
// as readline splits it, `=` a word of its own, and what the function
// leaves in COMPREPLY is what readline puts in place of the last word:
// after `--color=` the value alone. Folders come without their slash.
TEST(SatchelInstalled, BashCompletesThroughTheInstalledScript) {
  struct Case {
    std::string line;
    std::string offered;  // sorted, blank-separated
  };
  const Case cases[] = {
      {"satchel ", "a archive exec help"},
      {"satchel archive --ex", "--exclude --extract"},
      {"satchel a -t --no", "--no-recursion"},
      {"satchel archive -t -f b.tar --v", "--verbose --volume-size"},
      {"satchel --color=", "always auto never"},
      {"satchel --color=n", "never"},
      {"satchel a --format ", "gnu pax ustar"},
      {"satchel -C ", "notes"},
      {"satchel a -C n", "notes"},
      {"satchel archive -c -f ", "notes stock.tar"},
      {"satchel archive -c -f x.tar --level ", ""},
  };
  const std::filesystem::path scratch = std::filesystem::path(testing::TempDir()) / "satchel_bash";
  std::filesystem::remove_all(scratch);
  std::filesystem::create_directories(scratch / "tree" / "notes");
  std::ofstream(scratch / "tree" / "stock.tar") << "rice\n";
  std::ofstream(scratch / "complete.bash") << R"(
if [[ -r /usr/share/bash-completion/bash_completion ]]; then
    source /usr/share/bash-completion/bash_completion
    __load_completion satchel || exit 3
else
    source "$SATCHEL_STAGED/share/bash-completion/completions/satchel" || exit 3
fi
fn=$(complete -p satchel | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
for line in "$@"; do
    COMP_WORDS=()
    for word in $line; do
        while [[ $word == *=* ]]; do
            [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
            COMP_WORDS+=("=")
            word=${word#*=}
        done
        [[ -n $word ]] && COMP_WORDS+=("$word")
    done
    [[ $line == *" " || $line == *= ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line} COMPREPLY=()
    "$fn" satchel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d; s#/$##' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//'
    echo
done
)";
  std::string command = "cd '" + (scratch / "tree").string() + "' && HOME=. SATCHEL_STAGED='" + staged("") +
                        "' XDG_DATA_DIRS='" + staged("share") + "' PATH='" + staged("bin") +
                        "':\"$PATH\" bash --norc --noprofile ../complete.bash";
  for (const Case& c : cases) command += " '" + c.line + "'";
  const Outcome completed = shell(command);
  ASSERT_EQ(completed.status, 0) << completed.err;
  std::istringstream in(completed.out);
  for (const Case& c : cases) {
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, c.offered) << c.line;
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
