// argwright: everything a program built on the engine uses, in one include.
//
//   #include "argwright/argwright.hpp"
//
// declares a grammar (check/command.hpp), parses words into matches or typed
// records (walk/parser.hpp, records/records.hpp), runs a program's
// conventions for help, version, errors and exit status (program/program.hpp),
// checks a grammar built at run time (walk/check_grammar.hpp), completes a
// line (walk/complete.hpp, docs/complete_entry.hpp) and writes completion
// scripts, manual pages, Markdown and JSON (docs/docs.hpp). A translation
// unit that needs less may include those headers alone; each includes what
// it uses.
#pragma once

#include "argwright/check/command.hpp"
#include "argwright/docs/complete_entry.hpp"
#include "argwright/docs/docs.hpp"
#include "argwright/docs/exit_statuses.hpp"
#include "argwright/program/program.hpp"
#include "argwright/records/records.hpp"
#include "argwright/render/help.hpp"
#include "argwright/walk/check_grammar.hpp"
#include "argwright/walk/complete.hpp"
#include "argwright/walk/cursor.hpp"
#include "argwright/walk/format_error.hpp"
#include "argwright/walk/parser.hpp"
