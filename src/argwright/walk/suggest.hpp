// "Did you mean" suggestions for mistyped command and option names.
//
// Jaro similarity, as clap uses: it rewards shared letters in nearby
// positions and tolerates a dropped, doubled or swapped letter, which are the
// usual typing slips ("stup" -> "setup", "timout" -> "timeout"). Unlike an
// edit distance it needs no length-dependent bound: one threshold, 0.7, works
// for short and long names alike.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace argwright {

struct Command;

// Jaro similarity in [0, 1]; 1 for equal words.
double jaro_similarity(std::string_view a, std::string_view b) noexcept;

// The candidate most similar to `word`, ASCII letters compared without
// regard to case (so a name typed in the wrong case is found), if that
// similarity exceeds 0.7. On a tie the earlier candidate wins, so
// declaration order decides.
std::optional<std::string_view> nearest_name(std::string_view word,
                                             std::span<const std::string_view> candidates) noexcept;

// `nearest_name` among the names of `cmd`'s sub-commands that are shown,
// and the help command when it has any, in that order.
std::optional<std::string_view> nearest_subcommand(std::string_view word, const Command& cmd) noexcept;

}  // namespace argwright
