// Writing whole texts to a C stream, with every failure reported.
//
// A successful run that could not deliver its output must not look
// successful to the caller's shell, so both the write and the flush are
// checked: with a closed descriptor or a full disk the buffered fwrite
// succeeds and only the flush fails.
#pragma once

#include <cstdio>
#include <string_view>

namespace kiv {

// Writes `text` to `stream` and flushes it. Returns the errno of the first
// failure, or 0.
int write_all(std::FILE* stream, std::string_view text) noexcept;

// Best effort "kiv: <what>: <reason>" on stderr, for when nothing better is left.
void report_failure(std::string_view what, int error_number) noexcept;

}  // namespace kiv
