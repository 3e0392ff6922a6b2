// `tool`: answers completion requests for the odd grammar, as kiv does for
// its own, so that the completion scripts can be run against it.
#include "argwright/docs/complete_entry.hpp"
#include "odd_grammar.hpp"

int main(int argc, char** argv) {
  const int status = argwright::answer_completion_request(odd::kOddRoot, argc, argv);
  return status >= 0 ? status : 2;
}
