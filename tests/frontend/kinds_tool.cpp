// `kinds`: answers completion requests for the grammar of every kind of
// argument, as kiv does for its own, so that the completion scripts can be
// run against it.
#include "argwright/docs/complete_entry.hpp"
#include "kinds_grammar.hpp"

int main(int argc, char** argv) {
  const int status = argwright::answer_completion_request(kinds::kKindsRoot, argc, argv);
  return status >= 0 ? status : 2;
}
