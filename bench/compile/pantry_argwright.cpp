// pantry's command line, parsed with argwright into its records (the grammar
// and records of examples/pantry/grammar.hpp), printed in the line format
// every peer of this folder prints. What the compile-time comparison builds.
#include <cstdio>
#include <string>
#include <variant>

#include "argwright/program/program.hpp"
#include "argwright/records/records.hpp"
#include "grammar.hpp"

namespace {

// Writes the root's values first, then visits the command variant. Shelf commands hold further
// variants, so each level gets its own visit. Adding two of item rice with nothing else set gives
// "verbose=0 quiet=0 dir=- add item=rice count=2 shelf=-".
std::string shown(const pantry::Pantry& p) {
  std::string out = "verbose=" + std::to_string(p.verbose) + " quiet=" + std::to_string(p.quiet) +
                    " dir=" + (p.directory ? p.directory->string() : "-") + " ";
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        // The lambda is compiled once for each record type, and `if constexpr` discards the
        // branches that do not match, so a branch may use fields the other records lack.
        if constexpr (std::is_same_v<C, pantry::Add>) {
          out += "add item=" + c.item + " count=" + std::to_string(c.count) + " shelf=" + c.shelf.value_or("-");
        } else if constexpr (std::is_same_v<C, pantry::List>) {
          out += "list all=" + std::to_string(c.all) + " limit=" + (c.limit ? std::to_string(*c.limit) : "-");
        } else if constexpr (std::is_same_v<C, pantry::Shelf>) {
          std::visit(
              [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, pantry::Move>) {
                  out += "move item=" + s.item + " shelf=" + s.shelf;
                } else {
                  std::visit(
                      [&](const auto& l) {
                        using L = std::decay_t<decltype(l)>;
                        if constexpr (std::is_same_v<L, pantry::LabelSet>)
                          out += "label-set shelf=" + l.shelf + " text=" + l.text;
                        else
                          out += "label-clear shelf=" + l.shelf;
                      },
                      s.command);
                }
              },
              c.command);
        } else {
          // Takes whatever type is not named above. A new command record without `program` and
          // `args` would stop compiling here.
          out += "exec program=" + c.program + " args=";
          for (std::size_t i = 0; i < c.args.size(); ++i) out += (i ? "," : "") + c.args[i];
        }
      },
      p.command);
  return out + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = argwright::parse_record<pantry::Pantry>({argc, argv});
  // On failure, whatever report() returns becomes the exit status and nothing is printed below.
  if (!parsed) return argwright::report(parsed.error());
  // std::fputs adds no line end; shown() has already appended it.
  std::fputs(shown(*parsed).c_str(), stdout);
  return 0;
}
