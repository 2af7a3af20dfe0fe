/*
 * Converts the ground map and the object map between JSON text and GenerateMap's records. Both
 * readers pass through ParseObject for the limits and the syntax, then pull values with Require
 * and ReadVector, whose exceptions are caught entry by entry. The ground reader stops at the first
 * bad entry, while the object reader lists bad elements and goes on. Both fill a local record and
 * move it to the caller as the last step, and the writers produce the same keys that the readers
 * ask for.
 */
#include "MainGame/Scripts/Utils/CityMapFile.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/IO/JsonRead.h"

namespace {

using nlohmann::json;

// Parses `text` as one JSON object; false with `error` set otherwise.
bool ParseObject(std::string_view text, const char* what, json& j, std::string& error) {
    // Size and nesting depth are tested before json::parse, so a text over either limit is turned
    // away without building a tree.
    if (text.size() > CityMapFile::kMaxFileBytes) {
        error = std::string(what) + ": larger than " + std::to_string(CityMapFile::kMaxFileBytes) + " bytes";
        return false;
    }
    if (const auto at = Engine::JsonRead::TooDeepAt(text); at != std::string_view::npos) {
        error = std::string(what) + ": nested too deeply at byte " + std::to_string(at);
        return false;
    }
    // The last argument turns exceptions off; a syntax error then comes back as a discarded value,
    // tested next.
    j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = std::string(what) + ": not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = std::string(what) + ": expected a JSON object";
        return false;
    }
    return true;
}

// Throws when the key is missing, so it must run inside a reader's try block. The reference points
// into object and is valid as long as that is.
const json& Require(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string("missing \"") + key + "\"");
    return *it;
}

glm::vec3 ReadVector(const json& object, const char* key) {
    const json& v = Require(object, key);
    // find on a JSON value that is not an object finds nothing, so without this test an array
    // would be reported as missing "x".
    if (!v.is_object()) throw std::runtime_error(std::string("\"") + key + "\": expected an object with x, y, z");
    return {Engine::JsonRead::As<float>(Require(v, "x"), "x"), Engine::JsonRead::As<float>(Require(v, "y"), "y"),
            Engine::JsonRead::As<float>(Require(v, "z"), "z")};
}

// Written in field order, which the default object type would sort.
using ordered = nlohmann::ordered_json;
ordered WriteVector(glm::vec3 v) { return ordered{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

} // namespace

bool CityMapFile::ReadGround(std::string_view text, GenerateMap::MapGroundData& out, std::string& error) {
    json j;
    if (!ParseObject(text, "ground map", j, error)) return false;
    const auto list = j.find("dataMaps");
    if (list == j.end() || !list->is_array()) {
        error = "ground map: expected an array \"dataMaps\"";
        return false;
    }
    GenerateMap::MapGroundData data;
    data.dataMaps.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        try {
            if (!e.is_object()) throw std::runtime_error("expected an object");
            GenerateMap::BlockInfoData b;
            b.x = Engine::JsonRead::As<int32_t>(Require(e, "x"), "x");
            b.y = Engine::JsonRead::As<int32_t>(Require(e, "y"), "y");
            b.z = Engine::JsonRead::As<int32_t>(Require(e, "z"), "z");
            b.id = Engine::JsonRead::As<int16_t>(Require(e, "id"), "id");
            // Widened to 64 bits first, because the absolute value of the smallest int32_t does
            // not fit an int. The limit itself is allowed: 1024 and -1024 pass, 1025 is refused.
            if (std::abs(int64_t(b.x)) > kMaxCellCoordinate || std::abs(int64_t(b.y)) > kMaxCellCoordinate ||
                std::abs(int64_t(b.z)) > kMaxCellCoordinate) {
                throw std::runtime_error("cell farther than " + std::to_string(kMaxCellCoordinate) + " from the origin");
            }
            data.dataMaps.push_back(b);
        } catch (const std::exception& ex) {
            // One bad entry refuses the whole ground map; entries are counted from 0 in the
            // message, and the cells read so far are dropped with data.
            error = "ground map: entry " + std::to_string(i) + ": " + ex.what();
            return false;
        }
    }
    out = std::move(data);
    return true;
}

bool CityMapFile::ReadObjects(std::string_view text, GenerateMap::MapObjectData& out, std::vector<BadElement>& bad,
                              std::string& error) {
    json j;
    if (!ParseObject(text, "object map", j, error)) return false;
    const auto list = j.find("elements");
    if (list == j.end() || !list->is_array()) {
        error = "object map: expected an array \"elements\"";
        return false;
    }
    GenerateMap::MapObjectData data;
    std::vector<BadElement> skipped;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        GenerateMap::MapElementData el;
        try {
            if (!e.is_object()) throw std::runtime_error("expected an object");
            // The name is read early and leniently so that a failure in pos, rot or scale can
            // still say which prefab it concerns.
            if (const auto name = e.find("prefabName"); name != e.end() && name->is_string()) {
                el.prefabName = name->get<std::string>();
            }
            el.pos = ReadVector(e, "pos");
            el.rot = ReadVector(e, "rot");
            el.scale = ReadVector(e, "scale");
            // The strict read of the same key: a missing name or one that is not a string now
            // throws and puts the element in the skipped list.
            el.prefabName = Engine::JsonRead::As<std::string>(Require(e, "prefabName"), "prefabName");
            data.elements.push_back(std::move(el));
        } catch (const std::exception& ex) {
            skipped.push_back({i, el.prefabName, ex.what()});
        }
    }
    out = std::move(data);
    // bad is replaced, not appended to, so it is empty after a clean read. When the file as a
    // whole is refused it keeps its former contents.
    bad = std::move(skipped);
    return true;
}

std::string CityMapFile::WriteGround(const GenerateMap::MapGroundData& data) {
    ordered list = ordered::array();
    // Cells are written in the order of dataMaps, as whole numbers under the four keys ReadGround
    // requires.
    for (const auto& b : data.dataMaps) list.push_back(ordered{{"x", b.x}, {"y", b.y}, {"z", b.z}, {"id", b.id}});
    ordered j;
    j["dataMaps"] = std::move(list);
    return j.dump();
}

std::string CityMapFile::WriteObjects(const GenerateMap::MapObjectData& data) {
    ordered list = ordered::array();
    for (const auto& e : data.elements) {
        // rot holds the three angles of the record as they are, in the same x, y, z shape as pos
        // and scale, so ReadVector can read all three.
        list.push_back(ordered{{"pos", WriteVector(e.pos)},
                            {"rot", WriteVector(e.rot)},
                            {"scale", WriteVector(e.scale)},
                            {"prefabName", e.prefabName}});
    }
    ordered j;
    j["elements"] = std::move(list);
    return j.dump();
}
