// One value out of many alternatives, for record variants wider than
// std::variant compiles.
//
//   struct Commands : argwright::OneOf<Add, Remove, /* ... a thousand more */> {
//     using OneOf::OneOf;
//     static constexpr std::span<const argwright::Command> kCommands = kTopLevel;
//   };
//
// libstdc++ 12 nests a std::variant's alternatives one template level each
// (two, through its destructor's constraint), so a variant stops compiling
// near 450 alternatives at the default -ftemplate-depth of 900, and its
// copy and move take time and memory that grow faster than its number of
// alternatives. A OneOf is flat: the bytes of the largest alternative, the
// index of the one they hold, and for each operation that depends on the
// alternative (destroy, copy, move, compare, visit) one table of functions
// made by a single pack expansion. Nothing recurses over the alternatives;
// the type of alternative I is found by one deduction against a class that
// derives from every (index, type) pair, or by clang's __type_pack_element.
//
// It behaves as the std::variant of the same alternatives would, but for
// what std::variant does with exceptions:
//  - default-constructed, it holds alternative 0, value-initialised;
//  - it is built and assigned from a value of any alternative (exactly that
//    type: no conversion picks an alternative), or in place with
//    std::in_place_index<I> / std::in_place_type<T>;
//  - index(), holds<T>(), get_if<I>() / get_if<T>(), get<I>() / get<T>(),
//    emplace<I>(...) / emplace<T>(...), visit(f) and == work as
//    std::variant's do; an alternative's constructor that throws while it
//    replaces another leaves it without a value, valueless_by_exception();
//  - get<I>() of another alternative than the one held, and visit() of a
//    OneOf without a value, end the program with std::abort() where
//    std::variant would throw std::bad_variant_access.
// It is not usable in constant expressions. std::variant_size and
// std::variant_alternative give its alternatives as for a std::variant. A
// record variant derives from it as from std::variant (see
// "argwright/records/record_binding.hpp").
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

namespace argwright {

namespace one_of_detail {

// Alternative I of Ts.
#if defined(__has_builtin)
#if __has_builtin(__type_pack_element)
#define ARGWRIGHT_ONE_OF_PACK_ELEMENT 1
#endif
#endif
#ifdef ARGWRIGHT_ONE_OF_PACK_ELEMENT
template <std::size_t I, class... Ts>
struct At {
  using type = __type_pack_element<I, Ts...>;
};
#else
template <std::size_t I, class T>
struct Leaf {
  using type = T;
};
template <class Indices, class... Ts>
struct Leaves;
template <std::size_t... I, class... Ts>
struct Leaves<std::index_sequence<I...>, Ts...> : Leaf<I, Ts>... {};
template <std::size_t I, class T>
Leaf<I, T> leaf(const Leaf<I, T>&);

template <std::size_t I, class... Ts>
struct At {
  using type = typename decltype(leaf<I>(
      std::declval<const Leaves<std::make_index_sequence<sizeof...(Ts)>, Ts...>&>()))::type;
};
#endif
#undef ARGWRIGHT_ONE_OF_PACK_ELEMENT

// The index of T among Ts, or sizeof...(Ts) when T is not exactly one of them.
template <class T, class... Ts>
constexpr std::size_t index_of() {
  constexpr bool same[] = {std::is_same_v<T, Ts>...};
  std::size_t found = sizeof...(Ts);
  for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
    if (!same[i]) continue;
    if (found != sizeof...(Ts)) return sizeof...(Ts);
    found = i;
  }
  return found;
}

// Whether every value is true, and the largest value. Packs reach them as
// braced lists, not as fold expressions: clang nests a fold one bracket
// level per element and stops at 256 (-fbracket-depth).
constexpr bool all(std::initializer_list<bool> values) {
  for (const bool v : values)
    if (!v) return false;
  return true;
}
constexpr std::size_t largest(std::initializer_list<std::size_t> values) {
  std::size_t out = 1;
  for (const std::size_t v : values) out = v > out ? v : out;
  return out;
}

// What each alternative does, one function per alternative and operation.
template <class T>
void destroy(void* p) noexcept {
  static_cast<T*>(p)->~T();
}
template <class T>
void copy(void* to, const void* from) {
  ::new (to) T(*static_cast<const T*>(from));
}
template <class T>
void move(void* to, void* from) noexcept(std::is_nothrow_move_constructible_v<T>) {
  ::new (to) T(std::move(*static_cast<T*>(from)));
}
template <class T>
void copy_assign(void* to, const void* from) {
  *static_cast<T*>(to) = *static_cast<const T*>(from);
}
template <class T>
void move_assign(void* to, void* from) noexcept(std::is_nothrow_move_assignable_v<T>) {
  *static_cast<T*>(to) = std::move(*static_cast<T*>(from));
}
template <class T>
bool equal(const void* a, const void* b) {
  return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}
// T with the constness and value category of `Self`, a reference to a OneOf.
template <class T, class Self>
using Like = std::conditional_t<std::is_lvalue_reference_v<Self>,
                                std::conditional_t<std::is_const_v<std::remove_reference_t<Self>>, const T&, T&>,
                                std::conditional_t<std::is_const_v<std::remove_reference_t<Self>>, const T&&, T&&>>;
template <class R, class T, class Self, class F>
R call(F&& f, void* p) {
  return std::invoke(std::forward<F>(f), static_cast<Like<T, Self>>(*static_cast<T*>(p)));
}

template <class... Ts>
inline constexpr void (*kDestroy[])(void*) noexcept = {&destroy<Ts>...};
template <class... Ts>
inline constexpr void (*kCopy[])(void*, const void*) = {&copy<Ts>...};
template <class... Ts>
inline constexpr void (*kMove[])(void*, void*) = {&move<Ts>...};
template <class... Ts>
inline constexpr void (*kCopyAssign[])(void*, const void*) = {&copy_assign<Ts>...};
template <class... Ts>
inline constexpr void (*kMoveAssign[])(void*, void*) = {&move_assign<Ts>...};
template <class... Ts>
inline constexpr bool (*kEqual[])(const void*, const void*) = {&equal<Ts>...};
template <class R, class Self, class F, class... Ts>
inline constexpr R (*kCall[])(F&&, void*) = {&call<R, Ts, Self, F>...};

}  // namespace one_of_detail

template <class... Ts>
class OneOf {
  static_assert(sizeof...(Ts) > 0, "a OneOf needs at least one alternative");
  static_assert(one_of_detail::all({(std::is_object_v<Ts> && !std::is_array_v<Ts> && !std::is_const_v<Ts> &&
                                     !std::is_volatile_v<Ts>)...}),
                "the alternatives of a OneOf are plain object types");

  template <class T>
  static constexpr std::size_t kIndexOf = one_of_detail::index_of<T, Ts...>();

 public:
  static constexpr std::size_t kAlternatives = sizeof...(Ts);

  template <std::size_t I>
    requires(I < sizeof...(Ts))
  using Alternative = typename one_of_detail::At<I, Ts...>::type;

  // Whether T is exactly one of the alternatives.
  template <class T>
  static constexpr bool kIsAlternative = kIndexOf<T> < sizeof...(Ts);

  OneOf() noexcept(std::is_nothrow_default_constructible_v<Alternative<0>>)
    requires std::is_default_constructible_v<Alternative<0>>
  {
    ::new (static_cast<void*>(bytes_)) Alternative<0>();
    index_ = 0;
  }

  template <class T>
    requires kIsAlternative<std::remove_cvref_t<T>>
  OneOf(T&& value) noexcept(std::is_nothrow_constructible_v<std::remove_cvref_t<T>, T&&>) {
    ::new (static_cast<void*>(bytes_)) std::remove_cvref_t<T>(std::forward<T>(value));
    index_ = kIndexOf<std::remove_cvref_t<T>>;
  }

  template <std::size_t I, class... Args>
    requires(I < sizeof...(Ts) && std::is_constructible_v<Alternative<I>, Args && ...>)
  explicit OneOf(std::in_place_index_t<I>, Args&&... args) {
    ::new (static_cast<void*>(bytes_)) Alternative<I>(std::forward<Args>(args)...);
    index_ = I;
  }

  template <class T, class... Args>
    requires(kIsAlternative<T> && std::is_constructible_v<T, Args && ...>)
  explicit OneOf(std::in_place_type_t<T>, Args&&... args) : OneOf(std::in_place_index<kIndexOf<T>>, std::forward<Args>(args)...) {}

  OneOf(const OneOf& other)
    requires(one_of_detail::all({std::is_copy_constructible_v<Ts>...}))
  {
    if (other.index_ == std::variant_npos) return;
    one_of_detail::kCopy<Ts...>[other.index_](bytes_, other.bytes_);
    index_ = other.index_;
  }

  OneOf(OneOf&& other) noexcept(one_of_detail::all({std::is_nothrow_move_constructible_v<Ts>...}))
    requires(one_of_detail::all({std::is_move_constructible_v<Ts>...}))
  {
    if (other.index_ == std::variant_npos) return;
    one_of_detail::kMove<Ts...>[other.index_](bytes_, other.bytes_);
    index_ = other.index_;
  }

  // As std::variant's: a copy of another alternative is made aside first,
  // so that a copy that throws leaves this value as it was.
  OneOf& operator=(const OneOf& other)
    requires(one_of_detail::all({(std::is_copy_constructible_v<Ts> && std::is_copy_assignable_v<Ts>)...}))
  {
    if (this == &other) return *this;
    if (other.index_ == std::variant_npos) {
      reset();
    } else if (index_ == other.index_) {
      one_of_detail::kCopyAssign<Ts...>[index_](bytes_, other.bytes_);
    } else {
      OneOf copy(other);
      *this = std::move(copy);
    }
    return *this;
  }

  OneOf& operator=(OneOf&& other) noexcept(
      one_of_detail::all({(std::is_nothrow_move_constructible_v<Ts> && std::is_nothrow_move_assignable_v<Ts>)...}))
    requires(one_of_detail::all({(std::is_move_constructible_v<Ts> && std::is_move_assignable_v<Ts>)...}))
  {
    if (this == &other) return *this;
    if (other.index_ == std::variant_npos) {
      reset();
    } else if (index_ == other.index_) {
      one_of_detail::kMoveAssign<Ts...>[index_](bytes_, other.bytes_);
    } else {
      reset();
      one_of_detail::kMove<Ts...>[other.index_](bytes_, other.bytes_);
      index_ = other.index_;
    }
    return *this;
  }

  // Assigns to the alternative held when it is T's, else builds T's.
  template <class T>
    requires kIsAlternative<std::remove_cvref_t<T>>
  OneOf& operator=(T&& value) {
    constexpr std::size_t kI = kIndexOf<std::remove_cvref_t<T>>;
    if (index_ == kI)
      *get_if<kI>() = std::forward<T>(value);
    else
      emplace<kI>(std::forward<T>(value));
    return *this;
  }

  ~OneOf() { reset(); }

  // The alternative held, or std::variant_npos when valueless_by_exception().
  std::size_t index() const noexcept { return index_; }

  bool valueless_by_exception() const noexcept { return index_ == std::variant_npos; }

  template <class T>
    requires kIsAlternative<T>
  bool holds() const noexcept {
    return index_ == kIndexOf<T>;
  }

  template <std::size_t I>
    requires(I < sizeof...(Ts))
  Alternative<I>* get_if() noexcept {
    return index_ == I ? std::launder(reinterpret_cast<Alternative<I>*>(bytes_)) : nullptr;
  }
  template <std::size_t I>
    requires(I < sizeof...(Ts))
  const Alternative<I>* get_if() const noexcept {
    return index_ == I ? std::launder(reinterpret_cast<const Alternative<I>*>(bytes_)) : nullptr;
  }
  template <class T>
    requires kIsAlternative<T>
  T* get_if() noexcept {
    return index_ == kIndexOf<T> ? std::launder(reinterpret_cast<T*>(bytes_)) : nullptr;
  }
  template <class T>
    requires kIsAlternative<T>
  const T* get_if() const noexcept {
    return index_ == kIndexOf<T> ? std::launder(reinterpret_cast<const T*>(bytes_)) : nullptr;
  }

  // Alternative I, which must be the one held.
  template <std::size_t I>
    requires(I < sizeof...(Ts))
  Alternative<I>& get() & noexcept {
    return checked(get_if<I>());
  }
  template <std::size_t I>
    requires(I < sizeof...(Ts))
  const Alternative<I>& get() const& noexcept {
    return checked(get_if<I>());
  }
  template <std::size_t I>
    requires(I < sizeof...(Ts))
  Alternative<I>&& get() && noexcept {
    return std::move(checked(get_if<I>()));
  }
  template <class T>
    requires kIsAlternative<T>
  T& get() & noexcept {
    return checked(get_if<T>());
  }
  template <class T>
    requires kIsAlternative<T>
  const T& get() const& noexcept {
    return checked(get_if<T>());
  }
  template <class T>
    requires kIsAlternative<T>
  T&& get() && noexcept {
    return std::move(checked(get_if<T>()));
  }

  // Destroys the value held and builds alternative I from `args`.
  template <std::size_t I, class... Args>
    requires(I < sizeof...(Ts) && std::is_constructible_v<Alternative<I>, Args && ...>)
  Alternative<I>& emplace(Args&&... args) {
    reset();
    auto* built = ::new (static_cast<void*>(bytes_)) Alternative<I>(std::forward<Args>(args)...);
    index_ = I;
    return *built;
  }
  template <class T, class... Args>
    requires(kIsAlternative<T> && std::is_constructible_v<T, Args && ...>)
  T& emplace(Args&&... args) {
    reset();
    auto* built = ::new (static_cast<void*>(bytes_)) T(std::forward<Args>(args)...);
    index_ = kIndexOf<T>;
    return *built;
  }

  // f(alternative) for the alternative held, as std::visit calls it: every
  // alternative's call gives the same type.
  template <class F>
  decltype(auto) visit(F&& f) & {
    return call<OneOf&>(std::forward<F>(f));
  }
  template <class F>
  decltype(auto) visit(F&& f) const& {
    return call<const OneOf&>(std::forward<F>(f));
  }
  template <class F>
  decltype(auto) visit(F&& f) && {
    return call<OneOf&&>(std::forward<F>(f));
  }

  // Equal when both hold the same alternative and its values are equal, or
  // neither holds a value.
  friend bool operator==(const OneOf& a, const OneOf& b)
    requires(one_of_detail::all({std::equality_comparable<Ts>...}))
  {
    if (a.index_ != b.index_) return false;
    return a.index_ == std::variant_npos || one_of_detail::kEqual<Ts...>[a.index_](a.bytes_, b.bytes_);
  }

 private:
  void reset() noexcept {
    if (index_ == std::variant_npos) return;
    one_of_detail::kDestroy<Ts...>[index_](bytes_);
    index_ = std::variant_npos;
  }

  template <class T>
  static T& checked(T* held) noexcept {
    if (held == nullptr) [[unlikely]]
      std::abort();
    return *held;
  }

  template <class Self, class F>
  decltype(auto) call(F&& f) const {
    using R = std::invoke_result_t<F, one_of_detail::Like<Alternative<0>, Self>>;
    static_assert(one_of_detail::all({std::is_same_v<R, std::invoke_result_t<F, one_of_detail::Like<Ts, Self>>>...}),
                  "visit(f) needs the same result type for every alternative");
    if (index_ == std::variant_npos) [[unlikely]]
      std::abort();
    // The bytes are only read as `Self` allows: const when it is.
    return one_of_detail::kCall<R, Self, F, Ts...>[index_](std::forward<F>(f), const_cast<std::byte*>(bytes_));
  }

  alignas(Ts...) std::byte bytes_[one_of_detail::largest({sizeof(Ts)...})];
  std::size_t index_ = std::variant_npos;
};

namespace one_of_detail {
template <class... Ts>
const OneOf<Ts...>* base_of(const OneOf<Ts...>*);
}  // namespace one_of_detail

// A OneOf, or a class derived from one.
template <class V>
concept OneOfBased = std::is_class_v<V> && !std::is_const_v<V> && !std::is_volatile_v<V> &&
                     requires(const V* v) { one_of_detail::base_of(v); };

// The OneOf that `V` derives from (or is).
template <OneOfBased V>
using OneOfBase = std::remove_cvref_t<decltype(*one_of_detail::base_of(std::declval<const V*>()))>;

}  // namespace argwright

// A OneOf tells generic code its alternatives as a std::variant does.
template <argwright::OneOfBased V>
struct std::variant_size<V> : std::integral_constant<std::size_t, argwright::OneOfBase<V>::kAlternatives> {};
template <std::size_t I, argwright::OneOfBased V>
struct std::variant_alternative<I, V> {
  using type = typename argwright::OneOfBase<V>::template Alternative<I>;
};
