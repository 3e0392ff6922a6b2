// pantry's command line with Boost.Program_options, sub-commands as its
// documentation suggests: the root's options with the command and the words
// after it as positionals, then each command's own options over those words.
// Printed in the line format every program of this folder prints.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <boost/program_options.hpp>

namespace po = boost::program_options;

namespace {

// Returns the exit status so that main can print and leave in one statement. It is the same 2 that
// main returns when parse() fails.
int usage(const std::string& what) {
  std::fprintf(stderr, "error: %s\n", what.c_str());
  return 2;
}

// Parses `words` with `options` and `positional` into `vm`; false after
// printing what went wrong.
bool parse(const std::vector<std::string>& words, const po::options_description& options,
           const po::positional_options_description& positional, po::variables_map& vm) {
  try {
    // store() only collects the values; notify() is what throws when a required() option is
    // absent. Both sit inside the try, so a missing item and an unknown option are reported the
    // same way.
    po::store(po::command_line_parser(words).options(options).positional(positional).run(), vm);
    po::notify(vm);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return false;
  }
}

}  // namespace

// Works in two passes. The first reads the root's options and gathers the words it does not own;
// the second parses those words with the options of the command that was named. Each command
// appends its part to one output line, printed at the end only if nothing failed.
int main(int argc, char** argv) {
  po::options_description root("Keep track of what is in stock");
  // ",C" declares an option with a short name only. The library files such an option under "-C",
  // dash included, which is why the lookups below spell it that way.
  root.add_options()("verbose,v", "Say more")("quiet,q", "Say less")(",C", po::value<std::string>(), "Work in DIR")(
      "help,h", "Print help")("version,V", "Print version")("command", po::value<std::string>(), "")(
      "rest", po::value<std::vector<std::string>>(), "");
  po::positional_options_description root_positional;
  // The first positional word is the command, and -1 lets "rest" take any number after it.
  root_positional.add("command", 1).add("rest", -1);
  po::variables_map top;
  std::vector<std::string> rest;
  try {
    // allow_unregistered() is needed because options such as --count belong to a command and are
    // unknown at this level; without it they would throw here.
    const po::parsed_options parsed = po::command_line_parser(argc, argv)
                                          .options(root)
                                          .positional(root_positional)
                                          .allow_unregistered()
                                          .run();
    po::store(parsed, top);
    po::notify(top);
    // Returns the unknown options and the positional words in their original order. `pantry -v add
    // rice --count 2` leaves add, rice, --count, 2; -v is gone because the root knows it.
    rest = po::collect_unrecognized(parsed.options, po::include_positional);
  } catch (const std::exception& e) {
    return usage(e.what());
  }
  // Help and version are answered before the command is checked, so they work without one. The
  // comma operator prints first and then yields 0 as the return value.
  if (top.count("help")) return std::cout << root << '\n', 0;
  if (top.count("version")) return std::puts("pantry 0.3.0"), 0;
  if (!top.count("command")) return usage("a command is required");
  // The command's own words: all but the command's name.
  rest.erase(rest.begin());

  std::string out = "verbose=" + std::to_string(top.count("verbose") > 0) +
                    " quiet=" + std::to_string(top.count("quiet") > 0) +
                    " dir=" + (top.count("-C") ? top["-C"].as<std::string>() : "-") + " ";
  const std::string name = top["command"].as<std::string>();
  po::variables_map vm;
  if (name == "add") {
    po::options_description o("Stock an item");
    // After a successful parse "item" is present because it is required and "count" because it has
    // a default, so both are read without a test. "shelf" has neither and must be looked up with
    // count() first.
    o.add_options()("item", po::value<std::string>()->required(), "What to stock")(
        "count,n", po::value<std::uint32_t>()->default_value(1), "How many")("shelf,s", po::value<std::string>(),
                                                                               "Where it goes");
    po::positional_options_description p;
    p.add("item", 1);
    if (!parse(rest, o, p, vm)) return 2;
    // as<>() must name exactly the type given to po::value; another integer type would throw
    // instead of converting.
    out += "add item=" + vm["item"].as<std::string>() + " count=" + std::to_string(vm["count"].as<std::uint32_t>()) +
           " shelf=" + (vm.count("shelf") ? vm["shelf"].as<std::string>() : "-");
  } else if (name == "list" || name == "ls") {
    po::options_description o("List the stock");
    o.add_options()("all,a", "Show empty items too")(",l", po::value<std::uint64_t>(), "Show at most this many");
    // The empty positional description allows no positional words, so `pantry list rice` is
    // rejected by the parser.
    if (!parse(rest, o, {}, vm)) return 2;
    out += "list all=" + std::to_string(vm.count("all") > 0) +
           " limit=" + (vm.count("-l") ? std::to_string(vm["-l"].as<std::uint64_t>()) : "-");
  } else if (name == "shelf" || name == "sh") {
    if (rest.empty()) return usage("'shelf' requires a subcommand");
    // Copied before the erase, which shifts the next word into rest[0]. A reference would then
    // read the wrong word.
    const std::string sub = rest[0];
    rest.erase(rest.begin());
    if (sub == "move") {
      po::options_description o("Move an item to another shelf");
      o.add_options()("item", po::value<std::string>()->required(), "")(
          "shelf", po::value<std::string>()->required(), "");
      po::positional_options_description p;
      // Words fill the names in this order: `move rice top` gives item=rice and shelf=top, and a
      // third word is one too many.
      p.add("item", 1).add("shelf", 1);
      if (!parse(rest, o, p, vm)) return 2;
      out += "move item=" + vm["item"].as<std::string>() + " shelf=" + vm["shelf"].as<std::string>();
    } else if (sub == "label") {
      if (rest.empty()) return usage("'label' requires a subcommand");
      const std::string action = rest[0];
      rest.erase(rest.begin());
      po::options_description o("Shelf labels");
      o.add_options()("shelf", po::value<std::string>()->required(), "")("text", po::value<std::string>(), "");
      po::positional_options_description p;
      p.add("shelf", 1);
      // Only "set" accepts a second bare word; after "clear" it exceeds the positional limit and
      // the parse fails.
      if (action == "set") p.add("text", 1);
      if (action != "set" && action != "clear") return usage("unrecognized subcommand");
      if (!parse(rest, o, p, vm)) return 2;
      if (action == "set") {
        // Both actions share one set of options, so "text" cannot be declared required() without
        // breaking "clear". It is checked here for "set" alone.
        if (!vm.count("text")) return usage("the text is required");
        out += "label-set shelf=" + vm["shelf"].as<std::string>() + " text=" + vm["text"].as<std::string>();
      } else {
        out += "label-clear shelf=" + vm["shelf"].as<std::string>();
      }
    } else {
      return usage("unrecognized subcommand");
    }
  } else if (name == "exec" || name == "run") {
    if (rest.empty()) return usage("the program is required");
    out += "exec program=" + rest[0] + " args=";
    // Index 0 is the program, so the separator starts after index 1: sh, a, b gives "program=sh
    // args=a,b", and a program alone leaves args empty.
    for (std::size_t i = 1; i < rest.size(); ++i) out += (i > 1 ? "," : "") + rest[i];
  } else {
    return usage("unrecognized subcommand");
  }
  // std::puts supplies the line end, so `out` carries none.
  std::puts(out.c_str());
  return 0;
}
