// pantry's command line with CLI11, as its guide declares sub-commands, printed
// in the line format every program of this folder prints.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// Declares the whole command tree first, binding each option to a local variable that the parse
// writes into, then prints the values of the command that was chosen. The variables have to stay
// alive until the parse is done.
int main(int argc, char** argv) {
  CLI::App app{"Keep track of what is in stock", "pantry"};
  app.set_version_flag("-V,--version", "pantry 0.3.0");
  // Exactly one command must be given, so a run without one ends in the parse, not in the branches
  // below.
  app.require_subcommand(1);
  bool verbose = false, quiet = false;
  // Stays empty when -C is absent, which the output shows as "-".
  std::optional<std::string> dir;
  app.add_flag("-v,--verbose", verbose, "Say more");
  app.add_flag("-q,--quiet", quiet, "Say less");
  app.add_option("-C", dir, "Work in DIR");

  CLI::App* add = app.add_subcommand("add", "Stock an item");
  std::string item;
  // This initial value is the default: CLI11 leaves the variable alone when -n is not given, and
  // capture_default_str() shows it in the help text.
  std::uint32_t count = 1;
  std::optional<std::string> shelf;
  add->add_option("item", item, "What to stock")->required();
  add->add_option("-n,--count", count, "How many")->capture_default_str();
  add->add_option("-s,--shelf", shelf, "Where it goes");

  CLI::App* list = app.add_subcommand("list", "List the stock")->alias("ls");
  bool all = false;
  std::optional<std::uint64_t> limit;
  list->add_flag("-a,--all", all, "Show empty items too");
  list->add_option("-l", limit, "Show at most this many");

  // The same rule holds for "shelf" and again for "label", so either word alone is an error and
  // the output code has to ask only about the innermost commands.
  CLI::App* shelves = app.add_subcommand("shelf", "Shelves")->alias("sh")->require_subcommand(1);
  CLI::App* move = shelves->add_subcommand("move", "Move an item to another shelf");
  std::string move_item, move_shelf;
  move->add_option("item", move_item)->required();
  move->add_option("shelf", move_shelf)->required();
  CLI::App* label = shelves->add_subcommand("label", "Shelf labels")->require_subcommand(1);
  CLI::App* set = label->add_subcommand("set", "Label a shelf");
  std::string set_shelf, set_text;
  set->add_option("shelf", set_shelf)->required();
  set->add_option("text", set_text)->required();
  CLI::App* clear = label->add_subcommand("clear", "Remove a shelf's label");
  std::string clear_shelf;
  clear->add_option("shelf", clear_shelf)->required();

  CLI::App* exec = app.add_subcommand("exec", "Run a program in the pantry's directory")->alias("run");
  std::string program;
  std::vector<std::string> args;
  // After the program every word is its own: CLI11 leaves them unparsed.
  exec->add_option("program", program, "The program to run in the pantry's directory")->required();
  exec->prefix_command();

  // The macro returns from main with the library's exit code on any parse error, and also for help
  // and version, which CLI11 signals by exception. What follows runs only after a complete parse.
  CLI11_PARSE(app, argc, argv);

  std::string out = "verbose=" + std::to_string(verbose) + " quiet=" + std::to_string(quiet) +
                    " dir=" + dir.value_or("-") + " ";
  if (add->parsed()) {
    out += "add item=" + item + " count=" + std::to_string(count) + " shelf=" + shelf.value_or("-");
  } else if (list->parsed()) {
    out += "list all=" + std::to_string(all) + " limit=" + (limit ? std::to_string(*limit) : "-");
  } else if (move->parsed()) {
    out += "move item=" + move_item + " shelf=" + move_shelf;
  } else if (set->parsed()) {
    out += "label-set shelf=" + set_shelf + " text=" + set_text;
  } else if (clear->parsed()) {
    // Neither "shelf" nor "label" is tested here, since parsed() is true for them too when one of
    // their sub-commands was used. By elimination the last branch is "exec".
    out += "label-clear shelf=" + clear_shelf;
  } else {
    args = exec->remaining();
    out += "exec program=" + program + " args=";
    // The comma goes before each word but the first: a, b, c becomes "a,b,c", and no words leave
    // "args=" empty.
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + args[i];
  }
  std::puts(out.c_str());
  return 0;
}
