// pantry's command line with cxxopts, which has no sub-commands: the words
// are split at the first that names a command, as its users do, and each
// part parsed with the options of its command. Printed in the line format
// every program of this folder prints.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <cxxopts.hpp>

namespace {

// Parses `words` (the command's name first) with `options`; the result, or
// nothing after printing what went wrong.
std::optional<cxxopts::ParseResult> parse(cxxopts::Options& options, std::vector<std::string>& words) {
  // The pointers refer to the characters inside `words`, so the strings must not change until the
  // parse returns. cxxopts skips the first entry as the program name, which is why the command's
  // name has to lead.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  try {
    return options.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return std::nullopt;
  }
}

// True means the help was printed and main should end with 0. Callers ask before checking required
// words, so `pantry add --help` works without an item.
bool asks_help(const cxxopts::ParseResult& r, cxxopts::Options& options) {
  if (r.count("help") == 0) return false;
  std::fputs(options.help().c_str(), stdout);
  return true;
}

int usage(const char* what) {
  std::fprintf(stderr, "error: %s\n", what);
  return 2;
}

}  // namespace

// Finds where the root's words end, parses those, then parses the remaining words with the options
// of the named command. The output line is built up along the way and printed only when every
// check has passed.
int main(int argc, char** argv) {
  // The root's words end at the first that is no option or the value of -C.
  int split = 1;
  while (split < argc) {
    const std::string_view w = argv[split];
    // -C takes the next word as its value, so both are stepped over; otherwise the directory would
    // be mistaken for the command. In `pantry -C /tmp add rice` the scan goes from 1 to 3 and
    // stops at "add".
    if (w == "-C") {
      split += 2;
      continue;
    }
    // A word without a leading dash ends the root's part, and so does an empty word or a lone "-".
    // The size test comes first so that w[0] is never read from an empty word.
    if (w.size() < 2 || w[0] != '-') break;
    ++split;
  }
  // A -C at the very end takes `split` one past argc: with argc 2 it becomes 3. Limiting it to
  // argc keeps both ranges inside argv, and the parser then reports the missing value.
  std::vector<std::string> root_words(argv, argv + (split < argc ? split : argc));
  std::vector<std::string> rest(argv + (split < argc ? split : argc), argv + argc);

  cxxopts::Options root("pantry", "Keep track of what is in stock");
  root.add_options()("v,verbose", "Say more")("q,quiet", "Say less")("C", "Work in DIR", cxxopts::value<std::string>())(
      "h,help", "Print help")("V,version", "Print version");
  const auto top = parse(root, root_words);
  if (!top) return 2;
  if (asks_help(*top, root)) return 0;
  if (top->count("version")) return std::puts("pantry 0.3.0"), 0;
  if (rest.empty()) return usage("a command is required");

  std::string out = "verbose=" + std::to_string(top->count("verbose") > 0) +
                    " quiet=" + std::to_string(top->count("quiet") > 0) +
                    " dir=" + (top->count("C") ? (*top)["C"].as<std::string>() : "-") + " ";
  // rest[0] names the command and also fills the program-name place when `rest` is parsed below.
  const std::string name = rest[0];
  if (name == "add") {
    cxxopts::Options o("pantry add", "Stock an item");
    o.add_options()("item", "What to stock", cxxopts::value<std::string>())(
        "n,count", "How many", cxxopts::value<std::uint32_t>()->default_value("1"))(
        "s,shelf", "Where it goes", cxxopts::value<std::string>())("h,help", "Print help");
    // Lets a bare word fill "item", so `pantry add rice` works without writing --item.
    o.parse_positional({"item"});
    const auto r = parse(o, rest);
    if (!r) return 2;
    if (asks_help(*r, o)) return 0;
    // The options above do not make "item" mandatory, so it is tested by hand. "count" needs no
    // test, as its default makes it readable either way.
    if (!r->count("item")) return usage("the item is required");
    out += "add item=" + (*r)["item"].as<std::string>() +
           " count=" + std::to_string((*r)["count"].as<std::uint32_t>()) +
           " shelf=" + (r->count("shelf") ? (*r)["shelf"].as<std::string>() : "-");
  } else if (name == "list" || name == "ls") {
    cxxopts::Options o("pantry list", "List the stock");
    o.add_options()("a,all", "Show empty items too")("l", "Show at most this many", cxxopts::value<std::uint64_t>())(
        "h,help", "Print help");
    const auto r = parse(o, rest);
    if (!r) return 2;
    if (asks_help(*r, o)) return 0;
    // cxxopts does not fail on surplus bare words but collects them in unmatched(), so they have
    // to be refused here.
    if (!r->unmatched().empty()) return usage("unexpected argument");
    out += "list all=" + std::to_string(r->count("all") > 0) +
           " limit=" + (r->count("l") ? std::to_string((*r)["l"].as<std::uint64_t>()) : "-");
  } else if (name == "shelf" || name == "sh") {
    if (rest.size() < 2) return usage("'shelf' requires a subcommand");
    // Drops "shelf", which puts the sub-command first, both for the comparison below and as the
    // program name for its parse.
    std::vector<std::string> words(rest.begin() + 1, rest.end());
    if (words[0] == "move") {
      cxxopts::Options o("pantry shelf move", "Move an item to another shelf");
      o.add_options()("item", "", cxxopts::value<std::string>())("shelf", "", cxxopts::value<std::string>())(
          "h,help", "Print help");
      o.parse_positional({"item", "shelf"});
      const auto r = parse(o, words);
      if (!r) return 2;
      if (asks_help(*r, o)) return 0;
      if (!r->count("item") || !r->count("shelf")) return usage("the item and the shelf are required");
      out += "move item=" + (*r)["item"].as<std::string>() + " shelf=" + (*r)["shelf"].as<std::string>();
    } else if (words[0] == "label") {
      if (words.size() < 2) return usage("'label' requires a subcommand");
      // Drops one more level. From `shelf label set top Tea` this leaves set, top, Tea, so
      // shelf=top and text=Tea.
      std::vector<std::string> label(words.begin() + 1, words.end());
      cxxopts::Options o("pantry shelf label", "Shelf labels");
      o.add_options()("shelf", "", cxxopts::value<std::string>())("text", "", cxxopts::value<std::string>())(
          "h,help", "Print help");
      o.parse_positional({"shelf", "text"});
      const auto r = parse(o, label);
      if (!r) return 2;
      if (asks_help(*r, o)) return 0;
      if (label[0] == "set") {
        // The two actions share one set of options, so their difference lies in these checks:
        // "set" needs both words, while "clear" needs the shelf and refuses a text.
        if (!r->count("shelf") || !r->count("text")) return usage("the shelf and the text are required");
        out += "label-set shelf=" + (*r)["shelf"].as<std::string>() + " text=" + (*r)["text"].as<std::string>();
      } else if (label[0] == "clear") {
        if (!r->count("shelf") || r->count("text")) return usage("one shelf is required");
        out += "label-clear shelf=" + (*r)["shelf"].as<std::string>();
      } else {
        return usage("unrecognized subcommand");
      }
    } else {
      return usage("unrecognized subcommand");
    }
  } else if (name == "exec" || name == "run") {
    if (rest.size() < 2) return usage("the program is required");
    // These words never reach cxxopts, so those with dashes are kept as they stand: `pantry exec
    // ls -l` gives "program=ls args=-l".
    out += "exec program=" + rest[1] + " args=";
    // Arguments start at index 2, after the command and the program, so the comma is first written
    // at index 3.
    for (std::size_t i = 2; i < rest.size(); ++i) out += (i > 2 ? "," : "") + rest[i];
  } else {
    return usage("unrecognized subcommand");
  }
  std::puts(out.c_str());
  return 0;
}
