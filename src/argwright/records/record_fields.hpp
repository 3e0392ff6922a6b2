// How a record's fields are bound to its command's arguments.
//
// A record lists its members once, as member pointers in the order of its
// command's arguments:
//
//   struct Setup {
//     static constexpr std::string_view kName = "Setup";
//     std::string id;
//     std::string mode;
//     static constexpr auto kFields = argwright::fields<&Setup::id, &Setup::mode>;
//   };
//
// A field's name is its member's name, read from the member pointer at
// compile time; "argwright/records/record_binding.hpp" checks with static_assert that
// it is its argument's id and that its type fits the argument. Where the id
// cannot be a member's name (a C++ keyword such as `delete`), the list
// names it: `argwright::fields<argwright::field<"delete", &Remote::delete_>>`. Reading
// matches into a record, writing a record back to words and its text form
// reach the fields through this list and nothing else.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "argwright/grammar/arg.hpp"

namespace argwright {

// A member bound under an id other than its name.
template <Id I, auto Member>
struct NamedField {
  static constexpr auto kMember = Member;
  static constexpr std::string_view kId = I.view();
};
template <Id I, auto Member>
inline constexpr NamedField<I, Member> field{};

// The member pointers of one record, in argument declaration order. A
// record whose command has sub-commands binds them with one last member of
// a record variant type (see "argwright/records/record_binding.hpp").
template <auto... Members>
struct Fields {
  static constexpr std::size_t size = sizeof...(Members);
};

template <auto... Members>
inline constexpr Fields<Members...> fields{};

// The binding of `Record`; a record without fields needs none.
template <class Record>
constexpr auto fields_of() {
  if constexpr (requires { Record::kFields; })
    return Record::kFields;
  else
    return Fields<>{};
}

namespace record_detail {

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

}  // namespace record_detail

namespace record_detail {
template <class T>
inline constexpr bool is_named_field = false;
template <Id I, auto Member>
inline constexpr bool is_named_field<NamedField<I, Member>> = true;

template <auto Member>
struct FieldOf {
  static constexpr auto kPointer = Member;
  static constexpr std::string_view kName = member_name<Member>();
};
// A template parameter object of class type is const, and g++ says so in
// the type `decltype` gives it.
template <auto Member>
  requires is_named_field<std::remove_cvref_t<decltype(Member)>>
struct FieldOf<Member> {
  static constexpr auto kPointer = std::remove_cvref_t<decltype(Member)>::kMember;
  static constexpr std::string_view kName = std::remove_cvref_t<decltype(Member)>::kId;
};
}  // namespace record_detail

// The member pointer of an entry of a field list, and the name it is bound
// under: the member's name, or the id a `field<"id", &R::m>` gives.
template <auto Member>
inline constexpr auto kMemberPointer = record_detail::FieldOf<Member>::kPointer;
template <auto Member>
inline constexpr std::string_view kMemberName = record_detail::FieldOf<Member>::kName;

// Calls visit(name, field) for every bound field of `record` in order while
// visit returns true; returns false when it stopped early. `Record` may be
// const.
template <class Record, class Visit>
constexpr bool visit_fields(Record& record, Visit&& visit) {
  return [&]<auto... Members>(Fields<Members...>) {
    return (visit(kMemberName<Members>, record.*kMemberPointer<Members>) && ...);
  }(fields_of<std::remove_const_t<Record>>());
}

}  // namespace argwright
