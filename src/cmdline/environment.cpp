#include "cmdline/environment.hpp"

extern "C" char** environ;  // NOLINT: POSIX declares it nowhere else

namespace cmdline {

Environment Environment::of_process() noexcept { return Environment(environ); }

}  // namespace cmdline
