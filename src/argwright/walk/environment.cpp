#include "argwright/walk/environment.hpp"

extern "C" char** environ;  // NOLINT: POSIX declares it nowhere else

namespace argwright {

Environment Environment::of_process() noexcept { return Environment(environ); }

}  // namespace argwright
