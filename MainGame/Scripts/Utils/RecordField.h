#pragma once
#include <string_view>
#include <type_traits>
#include <vector>

// One named field of a plain record, for the readers that fill records by field name (CSV
// tables, XML). A record lists its fields once:
//   static constexpr auto RecordFields() { return std::tuple{RecordField("name", &Rec::name), ...}; }
template <class Rec, class M>
struct RecordField {
    std::string_view name;
    M Rec::*member;
    constexpr RecordField(std::string_view n, M Rec::*m) : name(n), member(m) {}
};

template <class T>
concept FieldRecord = requires { T::RecordFields(); };

template <class T>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};
