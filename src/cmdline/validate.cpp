#include "cmdline/validate.hpp"

#include <algorithm>
#include <vector>

namespace cmdline::detail {

// The same first problem as the all-with-all loop of sibling_names: names
// and aliases are visited in declaration order, each failing on emptiness,
// on "help", then on a later name equal to it. Which names have a later
// equal comes from a sort, so the check costs n log n.
bool Finder::sibling_names_sorted(const Command& cmd, const FixedText<96>& path) {
  struct Name {
    std::string_view text;
    std::size_t order;  // among all names and aliases, in declaration order
  };
  std::vector<Name> names;
  for (const Command& sub : cmd.subcommands) {
    names.push_back({sub.name, names.size()});
    for (const Alias& alias : sub.aliases) names.push_back({alias.name, names.size()});
  }
  std::vector<Name> sorted = names;
  // Equal names stay in declaration order, so each but the last of a run
  // has a later equal. (Not stable_sort: with libstdc++ 12 it trips clang's
  // deprecation of get_temporary_buffer.)
  std::sort(sorted.begin(), sorted.end(), [](const Name& a, const Name& b) {
    return a.text != b.text ? a.text < b.text : a.order < b.order;
  });
  std::vector<bool> repeated_later(names.size());
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
    if (!sorted[i].text.empty() && sorted[i].text == sorted[i + 1].text) repeated_later[sorted[i].order] = true;

  std::size_t order = 0;
  for (const Command& sub : cmd.subcommands) {
    for (std::size_t k = 0; k <= sub.aliases.size(); ++k, ++order) {
      const std::string_view name = k == 0 ? sub.name : sub.aliases[k - 1].name;
      if (name.empty() && fail(Rule::kEmptyCommandName, path, nullptr, sub.name)) return true;
      if (name == "help" && fail(Rule::kReservedCommandName, path, nullptr, name)) return true;
      if (repeated_later[order] && fail(Rule::kDuplicateCommandName, path, nullptr, name)) return true;
    }
  }
  return false;
}

}  // namespace cmdline::detail
