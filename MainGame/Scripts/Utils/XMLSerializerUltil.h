/*
 * Converts records to XML text and back by walking their field tuples at compile time. The work
 * runs through mirrored pairs of private templates: WriteRecord and ReadRecord visit the fields,
 * while WriteValue and ReadValue pick a branch by the field's type and recurse for lists and
 * nested records. A type supported in one direction therefore needs a matching branch in the
 * other. Reading looks elements up by name, so their order in the text matters only inside lists.
 * Nothing is kept between calls.
 */
#pragma once
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "MainGame/Scripts/Utils/EnumTable.h"
#include "MainGame/Scripts/Utils/RecordField.h"

// XML text of plain records. A record lists its fields with RecordFields(); the root element is
// the record's `XmlName` when it has one, else "Data". Each field is an element named after it;
// a list holds one "item" element per entry; nested records nest.
class XMLSerializerUltil {
public:
    template <FieldRecord T>
    static std::string SerializeXML(const T& data) {
        pugi::xml_document doc;
        auto decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "utf-8";
        // The name passes through a std::string because pugixml wants a null-terminated string and
        // a string_view does not promise one.
        WriteRecord(doc.append_child(std::string(RootName<T>()).c_str()), data);
        std::ostringstream out;
        doc.save(out, "  ");
        return out.str();
    }

    // A malformed document or value is passed on as std::runtime_error.
    template <FieldRecord T>
    static T DeserializeXML(std::string_view xmldoc) {
        pugi::xml_document doc;
        // load_buffer parses its own copy, so the caller's text needs no terminator and stays
        // unchanged.
        const auto result = doc.load_buffer(xmldoc.data(), xmldoc.size());
        if (!result) {
            throw std::runtime_error(std::string("XML: ") + result.description() + " at offset " +
                                     std::to_string(result.offset));
        }
        const auto root = doc.child(std::string(RootName<T>()).c_str());
        if (!root) throw std::runtime_error("XML: no <" + std::string(RootName<T>()) + "> element");
        // Fields start at the record's own defaults, and those without an element keep them. A
        // throw while reading discards this local, so the caller never gets a half-filled record.
        T data{};
        ReadRecord(root, data);
        return data;
    }

private:
    template <class T>
    static std::string_view RootName() {
        if constexpr (requires { T::XmlName; }) return T::XmlName;
        else return "Data";
    }

    template <class T>
    static void WriteRecord(pugi::xml_node node, const T& rec) {
        // The comma fold runs left to right, so elements appear in the order RecordFields() lists
        // them.
        std::apply([&](const auto&... f) { (WriteValue(node.append_child(std::string(f.name).c_str()), rec.*(f.member)), ...); },
                   T::RecordFields());
    }
    template <class T>
    static void ReadRecord(pugi::xml_node node, T& rec) {
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    if (auto child = node.child(std::string(field.name).c_str())) ReadValue(child, rec.*(field.member));
                };
                (one(f), ...);
            },
            T::RecordFields());
    }

    template <class V>
    static void WriteValue(pugi::xml_node node, const V& v) {
        if constexpr (IsStdVector<V>::value) {
            // A list {1, 2} in a field "ids" becomes <ids><item>1</item><item>2</item></ids>. An
            // empty list still writes its own element, which reads back as empty rather than as
            // the default.
            for (const auto& e : v) WriteValue(node.append_child("item"), e);
        } else if constexpr (FieldRecord<V>) {
            WriteRecord(node, v);
        } else if constexpr (std::is_same_v<V, std::string>) {
            node.text().set(v.c_str());
        } else if constexpr (std::is_same_v<V, bool>) {
            // bool also counts as arithmetic, so this branch must come before the numeric one to
            // get words instead of a formatted number.
            node.text().set(v ? "true" : "false");
        } else if constexpr (std::is_enum_v<V>) {
            static_assert(NamedEnum<V>, "enumerations need a member-name table");
            node.text().set(std::string(EnumNames::ToString(v)).c_str());
        } else {
            static_assert(std::is_arithmetic_v<V>, "unsupported XML field type");
            // For floating-point values "{}" gives the shortest decimal that parses back to the
            // same value, whatever the locale.
            node.text().set(fmt::format("{}", v).c_str());
        }
    }

    template <class V>
    static void ReadValue(pugi::xml_node node, V& v) {
        if constexpr (IsStdVector<V>::value) {
            // Entries from the record's defaults are dropped first, so the text replaces the list
            // instead of extending it.
            v.clear();
            for (auto item : node.children("item")) {
                typename V::value_type e{};
                ReadValue(item, e);
                v.push_back(std::move(e));
            }
        } else if constexpr (FieldRecord<V>) {
            ReadRecord(node, v);
        } else {
            const std::string_view text = node.text().get();
            if constexpr (std::is_same_v<V, std::string>) {
                v = std::string(text);
            } else if constexpr (std::is_same_v<V, bool>) {
                if (text == "true" || text == "1") v = true;
                else if (text == "false" || text == "0") v = false;
                else Bad(node, text);
            } else if constexpr (std::is_enum_v<V>) {
                if (auto e = EnumNames::Parse<V>(text)) v = *e;
                else Bad(node, text);
            } else {
                V parsed{};
                const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
                // The whole text must be one number in range: "12" passes, while "12a", " 12",
                // "+5" and an empty element are refused. Parsing into a local keeps the field
                // untouched on failure.
                if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) Bad(node, text);
                v = parsed;
            }
        }
    }

    [[noreturn]] static void Bad(pugi::xml_node node, std::string_view text) {
        throw std::runtime_error("XML: <" + std::string(node.name()) + "> holds an invalid value \"" +
                                 std::string(text) + "\"");
    }
};
