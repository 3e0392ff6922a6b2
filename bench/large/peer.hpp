// What a peer parser's generated grammar (see gen_peers.py) gives
// peer_main.cpp: its lines, and building and parsing out of line so that a
// profile can collect each alone.
#pragma once

#include <cstddef>

#include "large/grammar.hpp"

namespace kiv_peer {

struct Parser;

extern const char* const kPeerName;
extern const kiv_large::LineCase kLines[];
extern const std::size_t kLineCount;

Parser* build();
void destroy(Parser* parser);
// Parses with a parser built before.
bool parse_built(Parser& parser, int argc, const char* const* argv);
// Builds a parser, parses, and throws it away.
bool parse_fresh(int argc, const char* const* argv);

}  // namespace kiv_peer
