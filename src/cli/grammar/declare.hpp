// The engine's declaration vocabulary, for the grammar's tables.
#pragma once

#include "cmdline/command.hpp"

namespace cli::grammar {

using cmdline::Alias;
using cmdline::Arg;
using cmdline::command;
using cmdline::flag;
using cmdline::option;
using cmdline::positional;
using cmdline::ValueType;

}  // namespace cli::grammar
