// Heap allocations of building the grammar and of parsing, and showing an
// error when no memory is left.
//
// This executable replaces the global operator new and delete with versions
// that count, on the calling thread only, while a `Counting` scope is open;
// it is kept apart from the other tests so that nothing else runs with them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "argwright/check/command.hpp"
#include "argwright/program/program.hpp"

namespace {

// Keeps an allocation observable, so the compiler cannot drop it.
const char* volatile g_sink = nullptr;

thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;
thread_local bool t_refusing = false;

void* allocate(std::size_t size) {
  if (t_refusing) throw std::bad_alloc();
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Counts the allocations made on this thread during its lifetime.
class Counting {
 public:
  Counting() {
    t_allocations = 0;
    t_counting = true;
  }
  ~Counting() { t_counting = false; }
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;
  std::size_t count() const { return t_allocations; }
};

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Allocation, CounterSeesAllocations) {
  // Guards the zero results below against a counter that never counts.
  std::size_t counted = 0;
  {
    Counting counting;
    std::string s(100, 'x');
    g_sink = s.data();
    counted = counting.count();
  }
  EXPECT_EQ(counted, 1u);
}

TEST(Allocation, BuildingTheRootCommandAllocatesNothing) {
  std::size_t counted = 0;
  std::size_t subcommands = 0;
  {
    Counting counting;
    const argwright::Command root = cli::build_root_command();
    subcommands = root.subcommands.size();
    counted = counting.count();
  }
  EXPECT_EQ(subcommands, 28u);
  EXPECT_EQ(counted, 0u);
}

// Matching uses fixed-size storage and views into the caller's words, so a
// successful parse allocates only for what the record owns: strings longer
// than the standard library's inline buffer (15 bytes in libstdc++) and list
// storage. Words are passed as a span of string views, which parse_args uses
// in place.
struct ParseAllocation {
  const char* key;  // the property recorded in the test report
  const char* what;
  std::vector<std::string_view> words;
  std::size_t bound;
};

TEST(Allocation, SuccessfulParseAllocatesOnlyForTheRecord) {
  const std::string long_id(40, 'i');
  const ParseAllocation rows[] = {
      // "testid" and the default "listen" fit inline: nothing to allocate.
      {"setup_short_id", "setup, short id", {"kiv", "setup", "testid"}, 0},
      // One id string too long for the inline buffer.
      {"setup_long_id", "setup, long id", {"kiv", "setup", long_id}, 1},
      // The vector of two short summary words.
      {"live_context_save", "live context-save", {"kiv", "live", "context-save", "me", "a", "b"}, 1},
  };
  for (const ParseAllocation& row : rows) {
    std::size_t counted = 0;
    bool parsed_ok = false;
    {
      Counting counting;
      const auto parsed = cli::parse_args(std::span<const std::string_view>(row.words));
      parsed_ok = parsed.has_value();
      counted = counting.count();
    }
    std::printf("[ measured ] parse_args, %s: %zu allocation(s)\n", row.what, counted);
    RecordProperty(row.key, static_cast<int>(counted));
    EXPECT_TRUE(parsed_ok) << row.what;
    EXPECT_LE(counted, row.bound) << row.what;
  }
}

// Refuses every allocation on this thread while it lives.
class Refusing {
 public:
  Refusing() { t_refusing = true; }
  ~Refusing() { t_refusing = false; }
  Refusing(const Refusing&) = delete;
  Refusing& operator=(const Refusing&) = delete;
};

std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

// An error is laid out when it is shown. With no memory to lay it out,
// `report` still says what went wrong, and never reports success for a help
// or version it could not show.
TEST(Allocation, ReportWithoutMemory) {
  struct Row {
    std::vector<std::string_view> words;
    int status;
    std::string_view err;
    std::string_view out = "";
  };
  const Row rows[] = {
      {{"kiv", "foobar"}, argwright::kExitUsage, "error: unrecognized subcommand 'foobar'\n"},
      {{"kiv", "poll"}, argwright::kExitUsage, "error: the following required arguments were not provided:\n  <ID>\n"},
      {{"kiv", "--help"}, argwright::kExitSoftware, "kiv: cannot lay out the message: Cannot allocate memory\n"},
      // A version line short enough to need no memory is shown.
      {{"kiv", "--version"}, argwright::kExitSuccess, "", "kiv 1.10.3\n"},
  };
  for (const Row& row : rows) {
    const auto parsed = cli::parse_args(std::span<const std::string_view>(row.words));
    ASSERT_FALSE(parsed) << row.words[1];
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    int status = 0;
    {
      Refusing refusing;
      status = argwright::report(parsed.error(), out, err);
    }
    EXPECT_EQ(status, row.status) << row.words[1];
    EXPECT_EQ(contents(out), row.out) << row.words[1];
    EXPECT_EQ(contents(err), row.err) << row.words[1];
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
