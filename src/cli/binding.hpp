// How a record alternative's fields are bound to its command's arguments.
//
// Each alternative lists its members once, as member pointers in the order
// of its command's arguments:
//
//   struct Setup {
//     static constexpr std::string_view kName = "Setup";
//     std::string id;
//     std::string mode;
//     static constexpr auto kFields = fields<&Setup::id, &Setup::mode>;
//   };
//
// A field's name is its member's name, read from the member pointer at
// compile time, and "cli/bound.hpp" checks with static_assert that it is its
// argument's id and that its type fits the argument. The conversion and the
// text form read this list, and nothing else, to reach the fields.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace cli {

// The member pointers of one alternative, in argument declaration order. An
// alternative that selects sub-commands (Live) binds them with one last
// member of a record variant type.
template <auto... Members>
struct Fields {
  static constexpr std::size_t size = sizeof...(Members);
};

template <auto... Members>
inline constexpr Fields<Members...> fields{};

// The binding of `Record`; alternatives without fields need none.
template <class Record>
constexpr auto fields_of() {
  if constexpr (requires { Record::kFields; })
    return Record::kFields;
  else
    return Fields<>{};
}

namespace binding_detail {

// The name of the member `Member` points to. Compilers spell the template
// argument in __PRETTY_FUNCTION__ as "&ns::Record::member"; without
// reflection this is the only way to say a member's name once.
template <auto Member>
constexpr std::string_view member_name() {
  std::string_view f = __PRETTY_FUNCTION__;
#if defined(__clang__)
  const std::size_t end = f.rfind(']');
#else
  std::size_t end = f.find(';');
  if (end == std::string_view::npos) end = f.rfind(']');
#endif
  f = f.substr(0, end);
  return f.substr(f.rfind(':') + 1);
}

template <std::size_t I, auto First, auto... Rest>
constexpr auto nth_member() {
  if constexpr (I == 0)
    return First;
  else
    return nth_member<I - 1, Rest...>();
}

}  // namespace binding_detail

template <auto Member>
inline constexpr std::string_view kMemberName = binding_detail::member_name<Member>();

// Calls visit(name, field) for every bound field of `record` in order while
// visit returns true; returns false when it stopped early. `Record` may be
// const.
template <class Record, class Visit>
constexpr bool visit_fields(Record& record, Visit&& visit) {
  return [&]<auto... Members>(Fields<Members...>) {
    return (visit(kMemberName<Members>, record.*Members) && ...);
  }(fields_of<std::remove_const_t<Record>>());
}

}  // namespace cli
