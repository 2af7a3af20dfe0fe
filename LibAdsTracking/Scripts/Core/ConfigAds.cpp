/*
 * Turns the placement document into shared records and back into JSON. FromJson walks the document
 * through ReadPlacement and ReadDetail, which hand each value to a strict reader together with its
 * path. A reader that refuses a value throws, and FromJson alone catches, so one bad value rejects
 * the whole document instead of leaving it half read. ToJson writes the same keys, with
 * enumerations as names, so that its output reads back under the same rules.
 */
#include "LibAdsTracking/Scripts/Core/ConfigAds.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

namespace LibAds {
namespace {

using Json = nlohmann::ordered_json;

// Refusals carry the field's path so that a content maker finds the bad value.
[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    // A bad format in the first main entry of a placement "home" ends with: at
    // 'home.main[0].format'. Since this never returns, the readers need no return value after
    // calling it.
    throw std::runtime_error(what + " at '" + path + "'");
}

template <class E>
E ReadEnum(const Json& v, const std::string& path) {
    if (!v.is_string()) {
        // Numbers get a message of their own, quoting the value, since 2 in place of a member name
        // is a different mistake from a wrong type.
        Refuse(path, v.is_number() ? "enumeration written as the number " + v.dump() + ", expected a member name"
                                   : "expected an enumeration member name, got " + std::string(v.type_name()));
    }
    const auto& text = v.get_ref<const std::string&>();
    if (auto e = EnumFromName<E>(text)) return *e;
    Refuse(path, "'" + text + "' is no member of the enumeration");
}

bool ReadBool(const Json& v, const std::string& path) {
    if (!v.is_boolean()) Refuse(path, "expected a boolean, got " + std::string(v.type_name()));
    return v.get<bool>();
}

int32_t ReadInt32(const Json& v, const std::string& path) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Must come before the signed branch: is_number_integer is also true for unsigned values, and
    // 18446744073709551615 read as int64_t would become -1 and pass the range check.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(hi)) Refuse(path, "integer out of the 32-bit range");
        return static_cast<int32_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) Refuse(path, "integer out of the 32-bit range");
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {
        // 30.0 reads as 30; 30.5 is no integer.
        const double d = v.get<double>();
        // The range is tested before the cast, because converting an out-of-range double to
        // int32_t is undefined. 3e9 is whole but above 2147483647, so it is refused.
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
            Refuse(path, "expected a 32-bit integer, got " + v.dump());
        }
        return static_cast<int32_t>(d);
    }
    Refuse(path, "expected an integer, got " + std::string(v.type_name()));
}

float ReadFloat(const Json& v, const std::string& path) {
    if (!v.is_number()) Refuse(path, "expected a number, got " + std::string(v.type_name()));
    // Beyond the float range the value would become infinite and be written back as null.
    const double d = v.get<double>();
    // 1e39 is a valid double but above the largest float, about 3.4e38, so it is refused. Written
    // as a negated "<=", the test would refuse NaN as well.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        Refuse(path, "number out of range: " + v.dump());
    }
    return static_cast<float>(d);
}

std::string ReadText(const Json& v, const std::string& path) {
    if (!v.is_string()) Refuse(path, "expected a text, got " + std::string(v.type_name()));
    return v.get<std::string>();
}

const Json& ExpectArray(const Json& v, const std::string& path) {
    if (!v.is_array()) Refuse(path, "expected an array, got " + std::string(v.type_name()));
    return v;
}

std::shared_ptr<ConfigAdsDetail> ReadDetail(const Json& j, const std::string& path) {
    if (!j.is_object()) Refuse(path, "expected an object, got " + std::string(j.type_name()));
    auto d = std::make_shared<ConfigAdsDetail>();
    for (const auto& [key, v] : j.items()) {
        // A null counts as an absent key: the field keeps its default, and no reader sees the null
        // and refuses it.
        if (v.is_null()) continue;
        const std::string p = path + "." + key;
        if (key == "adsNetwork") d->adsNetwork = ReadEnum<AdsNetwork>(v, p);
        else if (key == "format") d->format = ReadEnum<AdsFormat>(v, p);
        else if (key == "nativeLayoutType") d->nativeLayoutType = ReadEnum<NativeLayoutType>(v, p);
        else if (key == "nativeScriptType") d->nativeScriptType = ReadEnum<NativeScriptType>(v, p);
        else if (key == "nativeParams") {
            // An empty array still sets the optional, so [] and a missing key stay distinct and
            // ToJson writes each back as it was.
            std::vector<int32_t> params;
            size_t i = 0;
            for (const auto& e : ExpectArray(v, p)) params.push_back(ReadInt32(e, p + "[" + std::to_string(i++) + "]"));
            d->nativeParams = std::move(params);
        } else if (key == "nativeLayoutName") d->nativeLayoutName = ReadText(v, p);
        else if (key == "collapShowOverlay") d->collapShowOverlay = ReadBool(v, p);
        else if (key == "nativeTheme") d->nativeTheme = ReadEnum<NativeTheme>(v, p);
        else if (key == "nativeSplitLayout") d->nativeSplitLayout = ReadEnum<NativeSplitLayout>(v, p);
        else if (key == "adUnitIds") {
            std::vector<std::string> ids;
            size_t i = 0;
            for (const auto& e : ExpectArray(v, p)) {
                ids.push_back(e.is_null() ? std::string() : ReadText(e, p + "[" + std::to_string(i) + "]"));
                // Advances for null ids too, so paths match the document: in ["a", null, 5] the
                // refusal names index 2.
                ++i;
            }
            d->adUnitIds = std::move(ids);
        } else if (key == "timeRefreshNative") d->timeRefreshNative = ReadInt32(v, p);
        else if (key == "showPercentage") d->showPercentage = ReadFloat(v, p);
        // Keys the record does not have are ignored.
    }
    return d;
}

std::shared_ptr<ConfigPlacement> ReadPlacement(const Json& j, const std::string& path) {
    if (!j.is_object()) Refuse(path, "expected an object, got " + std::string(j.type_name()));
    auto pl = std::make_shared<ConfigPlacement>();
    for (const auto& [key, v] : j.items()) {
        if (v.is_null()) continue;
        const std::string p = path + "." + key;
        if (key == "enabled") pl->enabled = ReadBool(v, p);
        else if (key == "intervalBetweenAds") pl->intervalBetweenAds = ReadInt32(v, p);
        else if (key == "main") {
            size_t i = 0;
            for (const auto& e : ExpectArray(v, p)) {
                const std::string ep = p + "[" + std::to_string(i++) + "]";
                // A null entry keeps its place as a null pointer, so the later entries do not move
                // up. Code that walks main has to check each pointer.
                pl->main.push_back(e.is_null() ? nullptr : ReadDetail(e, ep));
            }
        } else if (key == "backfill") pl->backfill = ReadDetail(v, p);
    }
    return pl;
}

Json WriteDetail(const ConfigAdsDetail& d) {
    Json j = Json::object();
    // Enumerations go out as names because ReadEnum refuses numbers.
    j["adsNetwork"] = std::string(EnumName(d.adsNetwork));
    j["format"] = std::string(EnumName(d.format));
    j["nativeLayoutType"] = std::string(EnumName(d.nativeLayoutType));
    j["nativeScriptType"] = std::string(EnumName(d.nativeScriptType));
    // Unset optionals are left out rather than written as null.
    if (d.nativeParams) j["nativeParams"] = *d.nativeParams;
    if (d.nativeLayoutName) j["nativeLayoutName"] = *d.nativeLayoutName;
    j["collapShowOverlay"] = d.collapShowOverlay;
    j["nativeTheme"] = std::string(EnumName(d.nativeTheme));
    j["nativeSplitLayout"] = std::string(EnumName(d.nativeSplitLayout));
    if (d.adUnitIds) j["adUnitIds"] = *d.adUnitIds;
    j["timeRefreshNative"] = d.timeRefreshNative;
    // Widened to double on the way out, so 0.1 appears as 0.10000000149011612; reading that back
    // gives the same float.
    j["showPercentage"] = d.showPercentage;
    return j;
}

} // namespace

std::shared_ptr<ConfigAds> ConfigAds::FromJson(std::string_view json) {
    if (json.empty()) return nullptr;
    try {
        const Json doc = Json::parse(json.begin(), json.end());
        if (doc.is_null()) return nullptr;
        // "$" stands for the document root, as there is no placement name to report yet. Inside a
        // placement the path starts with its name.
        if (!doc.is_object()) Refuse("$", "expected an object of placements, got " + std::string(doc.type_name()));
        PlacementMap map;
        for (const auto& [name, v] : doc.items()) {
            // A placement set to null is dropped, so GetPlacement treats it like an unknown name.
            if (v.is_null()) continue;
            map[name] = ReadPlacement(v, name);
        }
        return std::make_shared<ConfigAds>(std::move(map));
    } catch (const std::exception& e) {
        // Parse errors from the JSON library and refusals from the readers both end here, so
        // callers get a null pointer and no exception from bad content.
        Engine::Debug::LogError(std::string("[ConfigAds] khong parse duoc json - ") + e.what());
        return nullptr;
    }
}

std::string ConfigAds::LoadDefaultJson() { return UltilsFuntion::LoadTextFile(DefaultResource); }

// Goes through FromJson like any other document, so the result can be null and needs a check
// before use.
std::shared_ptr<ConfigAds> ConfigAds::LoadDefault() { return FromJson(LoadDefaultJson()); }

std::string ConfigAds::ToJson() const {
    Json doc = Json::object();
    for (const auto& [name, pl] : placements) {
        if (!pl) continue;
        Json p = Json::object();
        p["enabled"] = pl->enabled;
        p["intervalBetweenAds"] = pl->intervalBetweenAds;
        // An empty main list is left out, which loses nothing: ReadPlacement gives an empty list
        // for both a missing key and [].
        if (!pl->main.empty()) {
            Json arr = Json::array();
            // Null entries are written as null, which keeps the positions of the others when the
            // text is read again.
            for (const auto& d : pl->main) arr.push_back(d ? WriteDetail(*d) : Json());
            p["main"] = std::move(arr);
        }
        if (pl->backfill) p["backfill"] = WriteDetail(*pl->backfill);
        doc[name] = std::move(p);
    }
    return doc.dump(2);
}

// The result shares ownership of the stored record and is no copy, so a change made through it
// shows up in a later ToJson.
std::shared_ptr<ConfigPlacement> ConfigAds::GetPlacement(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto it = placements.find(std::string(name));
    return it == placements.end() ? nullptr : it->second;
}

} // namespace LibAds
