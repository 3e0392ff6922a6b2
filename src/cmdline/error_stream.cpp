/*
 * Streams an error as its debug string, not its user-facing message.
 */
#include <ostream>

#include "cmdline/error.hpp"

namespace cmdline {

std::ostream& operator<<(std::ostream& os, const Error& error) { return os << error.debug_string(); }

}  // namespace cmdline
