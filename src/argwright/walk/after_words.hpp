// What the walk checks once every word of a command is read: the values its
// arguments take from their variables, and the relations between its
// arguments. Most commands have neither, and the walk calls these only for
// a command that does (see `has_after_rules`).
#pragma once

#include <cstddef>
#include <optional>

#include "argwright/errors/error.hpp"
#include "argwright/walk/environment.hpp"
#include "argwright/walk/matches.hpp"
#include "argwright/walk/walk_errors.hpp"

namespace argwright::detail {

// Values that the words did not give to the arguments of the command at
// `level`, read from the variables they name: the words first, then the
// variable, then the default.
std::optional<Error> read_environment(const Walked& w, Matches& out, const Environment& env, std::size_t level);

// Conflicts, requirements and groups of the command at `level`. A value
// from a variable counts as given.
std::optional<Error> check_relations(const Walked& w, Matches& out, std::size_t level);

}  // namespace argwright::detail
