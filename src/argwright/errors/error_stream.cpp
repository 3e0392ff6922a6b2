/*
 * Streams an error as its debug text.
 */
#include <ostream>

#include "argwright/errors/error.hpp"

namespace argwright {

// A single string insertion, so `std::setw` pads the whole text.
std::ostream& operator<<(std::ostream& os, const Error& error) { return os << error.debug_string(); }

}  // namespace argwright
