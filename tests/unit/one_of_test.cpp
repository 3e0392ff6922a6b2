// argwright::OneOf as a value: what it holds after each way of building and
// replacing it, the lives of its alternatives, comparison, visiting, and
// what an alternative's throwing constructor leaves behind. The records it
// holds for the engine are tested in wide_level_test.cpp.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "argwright/records/one_of.hpp"

namespace {

using argwright::OneOf;

// Counts the instances alive and how each was made.
struct Tracked {
  // Shared by the whole test program, so the counts carry over between tests. Each constructor
  // raises alive and the destructor lowers it, which makes alive == 0 mean that nothing was leaked
  // or destroyed twice.
  static inline int alive = 0;
  static inline int copies = 0;
  static inline int assignments = 0;
  int value = 0;

  Tracked() { ++alive; }
  explicit Tracked(int v) : value(v) { ++alive; }
  Tracked(const Tracked& other) : value(other.value) {
    ++alive;
    ++copies;
  }
  // Counts as a new instance but not as a copy. The source keeps its value and stays in alive
  // until it is destroyed too.
  Tracked(Tracked&& other) noexcept : value(other.value) { ++alive; }
  Tracked& operator=(const Tracked& other) {
    value = other.value;
    ++assignments;
    return *this;
  }
  Tracked& operator=(Tracked&& other) noexcept {
    value = other.value;
    ++assignments;
    return *this;
  }
  ~Tracked() { --alive; }
  friend bool operator==(const Tracked&, const Tracked&) = default;

  // Call it only while no Tracked exists; one that outlived the reset would later take alive below
  // zero.
  static void reset() { alive = copies = assignments = 0; }
};

// Throws when built from a negative number.
struct Picky {
  int value = 0;
  Picky() = default;
  explicit Picky(int v) : value(v) {
    // An exception here means the object never came to exist, so its destructor does not run.
    if (v < 0) throw std::invalid_argument("negative");
  }
  friend bool operator==(const Picky&, const Picky&) = default;
};

struct alignas(64) Aligned {
  char c = 0;
  friend bool operator==(const Aligned&, const Aligned&) = default;
};

using Value = OneOf<int, std::string, Tracked, Picky, Aligned>;

// A record variant derives from a OneOf and inherits its constructors.
struct Derived : OneOf<int, std::string> {
  using OneOf::OneOf;
};

// The std::variant traits must also work on a OneOf, on a const one and on a type derived from
// one.
static_assert(std::variant_size_v<Value> == 5);
static_assert(std::variant_size_v<const Derived> == 2);
static_assert(std::is_same_v<std::variant_alternative_t<1, Derived>, std::string>);
static_assert(std::is_same_v<Value::Alternative<4>, Aligned>);
static_assert(alignof(Value) == 64);
// No conversion picks an alternative: a string literal is no std::string.
static_assert(!std::is_constructible_v<Value, const char*>);
static_assert(std::is_constructible_v<Value, std::string&>);
// One alternative that cannot be copied takes copying away from the whole OneOf, while moving
// stays and is still noexcept.
static_assert(!std::is_copy_constructible_v<OneOf<std::unique_ptr<int>, int>>);
static_assert(std::is_nothrow_move_constructible_v<OneOf<std::unique_ptr<int>, int>>);
// Copied with a failure when asked to, moved without.
struct Fragile {
  bool fails = false;
  explicit Fragile(bool f) : fails(f) {}
  // The flag is copied along, but only a source with fails == true throws. Moving never throws, so
  // a failing Fragile can still be placed in a OneOf as a temporary.
  Fragile(const Fragile& other) : fails(other.fails) {
    if (fails) throw std::runtime_error("copy");
  }
  Fragile(Fragile&&) noexcept = default;
  Fragile& operator=(const Fragile&) = default;
  Fragile& operator=(Fragile&&) noexcept = default;
};
// The move is declared as one that may throw, though its body does not. The declaration alone must
// take noexcept away from the OneOf's move.
struct SlowMove {
  SlowMove() = default;
  SlowMove(SlowMove&&) noexcept(false) {}
};
static_assert(!std::is_nothrow_move_constructible_v<OneOf<int, SlowMove>>);

TEST(OneOf, HoldsWhatItWasBuiltFrom) {
  struct Case {
    const char* name;
    Value value;
    std::size_t index;
    std::string shown;
  };
  const Case cases[] = {
      {"default: alternative 0, value-initialised", Value{}, 0, "int 0"},
      {"an alternative's value", Value{std::string("s")}, 1, "string s"},
      {"an lvalue", [] { const std::string s = "l"; return Value{s}; }(), 1, "string l"},
      {"in place, by index", Value{std::in_place_index<2>, 7}, 2, "tracked 7"},
      {"in place, by type", Value{std::in_place_type<Picky>, 3}, 3, "picky 3"},
      {"over-aligned", Value{Aligned{'a'}}, 4, "aligned a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.index(), c.index);
    EXPECT_FALSE(c.value.valueless_by_exception());
    // The visitor is compiled for each alternative, so the branches need if constexpr: v.value
    // would not compile for an int. The last else is left with Aligned alone.
    const std::string shown = c.value.visit([](const auto& v) -> std::string {
      using T = std::remove_cvref_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int>) return "int " + std::to_string(v);
      else if constexpr (std::is_same_v<T, std::string>) return "string " + v;
      else if constexpr (std::is_same_v<T, Tracked>) return "tracked " + std::to_string(v.value);
      else if constexpr (std::is_same_v<T, Picky>) return "picky " + std::to_string(v.value);
      else return "aligned " + std::string(1, v.c);
    });
    EXPECT_EQ(shown, c.shown);
  }
  const Value aligned{Aligned{'x'}};
  // alignof speaks for the type only; this looks at the address where the alternative really lies.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned.get_if<Aligned>()) % 64, 0u);
}

TEST(OneOf, ReachesOnlyTheAlternativeHeld) {
  Value v{std::string("x")};
  EXPECT_TRUE(v.holds<std::string>());
  EXPECT_FALSE(v.holds<int>());
  EXPECT_EQ(v.get_if<0>(), nullptr);
  EXPECT_EQ(v.get_if<int>(), nullptr);
  ASSERT_NE(v.get_if<1>(), nullptr);
  EXPECT_EQ(v.get_if<1>(), v.get_if<std::string>());
  v.get<1>() += "y";
  EXPECT_EQ(std::as_const(v).get<std::string>(), "xy");
  EXPECT_EQ(std::move(v).get<std::string>(), "xy");
  // A default Value holds the int at index 0, so asking for index 1 ends the process. EXPECT_DEATH
  // runs the statement in a child process, and the test itself goes on.
  EXPECT_DEATH((void)Value{}.get<1>(), "");
}

TEST(OneOf, ReplacingDestroysWhatItHeld) {
  Tracked::reset();
  {
    Value v{Tracked(1)};
    EXPECT_EQ(Tracked::alive, 1);
    v = Tracked(2);  // the same alternative: assigned, not rebuilt
    EXPECT_EQ(Tracked::assignments, 1);
    EXPECT_EQ(v.get<Tracked>().value, 2);
    // An int goes to alternative 0, so the held Tracked must be destroyed rather than assigned to.
    v = 5;
    EXPECT_EQ(Tracked::alive, 0);
    v.emplace<Tracked>(3);
    EXPECT_EQ(Tracked::alive, 1);
    // Naming the alternative lets its constructor take the literal, which the OneOf's own
    // constructor refuses.
    v.emplace<1>("e");
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(v.get<1>(), "e");
    // Leaves a Tracked inside v, so that the end of the block tests the destructor of the OneOf.
    v.emplace<2>(4);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(OneOf, CopiesAndMovesAcrossAlternatives) {
  Tracked::reset();
  {
    const Value tracked{Tracked(1)};
    Value copy = tracked;
    // Only the copy from one Value to the other counts; the temporary Tracked(1) was moved in.
    EXPECT_EQ(Tracked::copies, 1);
    EXPECT_EQ(copy, tracked);
    Value text{std::string("t")};
    copy = text;  // another alternative: the Tracked goes
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(copy, text);
    copy = tracked;
    // One in tracked and one in copy. Any temporary made during the assignment has to be gone by
    // now.
    EXPECT_EQ(Tracked::alive, 2);
    Value moved = std::move(copy);
    EXPECT_EQ(moved, tracked);
    text = std::move(moved);
    EXPECT_EQ(text.get<Tracked>().value, 1);
    // Assigning a value to itself through a reference must leave the Tracked with value 1 in
    // place.
    const Value& same = text;
    text = same;
    EXPECT_EQ(text, tracked);
    Derived d{std::string("d")};
    Derived e = d;
    // Derived inherits constructors but its own assignment operators hide those of OneOf, so 3
    // first becomes a temporary Derived, which is then moved into e.
    e = 3;
    EXPECT_EQ(e.index(), 0u);
    EXPECT_EQ(d.get<1>(), "d");
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(OneOf, EqualWhenTheSameAlternativeHoldsEqualValues) {
  struct Case {
    Value a;
    Value b;
    bool equal;
  };
  const Case cases[] = {
      {Value{1}, Value{1}, true},
      {Value{1}, Value{2}, false},
      {Value{0}, Value{std::string()}, false},  // alike values of different alternatives
      {Value{Picky(0)}, Value{Tracked(0)}, false},
      {Value{std::string("a")}, Value{std::string("a")}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal);
    // Both orders are tried, because equality has to be symmetric.
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(OneOf, VisitPassesTheAlternativeAsTheValueIs) {
  Value v{std::string("abc")};
  v.visit([](auto& x) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(x)>, std::string>) x += "d";
  });
  EXPECT_EQ(v.get<std::string>(), "abcd");
  // With auto&&, an lvalue gives an lvalue reference and an rvalue gives an rvalue reference.
  // Const is tested first, as a const lvalue would otherwise answer 'l'.
  const auto kind = [](auto&& x) {
    return std::is_const_v<std::remove_reference_t<decltype(x)>> ? 'c' : std::is_rvalue_reference_v<decltype(x)> ? 'r' : 'l';
  };
  EXPECT_EQ(v.visit(kind), 'l');
  EXPECT_EQ(std::as_const(v).visit(kind), 'c');
  EXPECT_EQ(std::move(v).visit(kind), 'r');
  // Moving the alternative out through visit.
  const std::string taken = std::move(v).visit([](auto&& x) -> std::string {
    // Inside the visitor x is a name and thus an lvalue, so without std::move the string would be
    // copied.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(x)>, std::string>) return std::move(x);
    else return {};
  });
  EXPECT_EQ(taken, "abcd");
}

// As with std::variant: a constructor that throws while it replaces the
// value leaves none, and a later assignment gives one again.
TEST(OneOf, ThrowingConstructorLeavesNoValue) {
  Tracked::reset();
  Value v{Tracked(1)};
  EXPECT_THROW(v.emplace<Picky>(-1), std::invalid_argument);
  // The old Tracked is destroyed before the new Picky is built, so nothing is left to fall back on
  // after the throw.
  EXPECT_EQ(Tracked::alive, 0);
  EXPECT_TRUE(v.valueless_by_exception());
  EXPECT_EQ(v.index(), std::variant_npos);
  EXPECT_FALSE(v.holds<Picky>());
  EXPECT_EQ(v.get_if<Picky>(), nullptr);
  // Copying a OneOf without a value does not throw; it gives another one without a value, and the
  // two compare equal.
  Value copy = v;
  EXPECT_TRUE(copy.valueless_by_exception());
  EXPECT_EQ(copy, v);
  EXPECT_NE(copy, Value{});
  // Visiting without a value ends the process, where std::visit would throw
  // std::bad_variant_access.
  EXPECT_DEATH(v.visit([](const auto&) {}), "");
  v = Picky(2);
  EXPECT_EQ(v.index(), 3u);
}

// A copy of another alternative is made aside, so one that throws leaves
// the value as it was.
TEST(OneOf, CopyThatThrowsKeepsTheValue) {
  OneOf<int, Fragile> v{5};
  const OneOf<int, Fragile> fails{Fragile(true)};
  EXPECT_THROW(v = fails, std::runtime_error);
  // ASSERT stops the test here, since get<int>() below is only valid while the int is held.
  ASSERT_EQ(v.index(), 0u);
  EXPECT_EQ(v.get<int>(), 5);
}

}  // namespace
