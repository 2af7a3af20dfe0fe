/*
 * Keeps typed settings in one in-memory map and mirrors the whole map to a JSON file. Public calls
 * lock the store's mutex and, except for the switch of test path, reach the map through Loaded,
 * which reads the file when needed. A change ends in Write, which serializes everything and
 * replaces the file. The dirty flag carries a failed write over to the next attempt.
 */
#include "Engine/Prefs/PlayerPrefs.h"

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"
#include "Engine/IO/FileIO.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

namespace Engine {
namespace {
using json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// The mutex guards the other fields. Helpers that take a Store& do not lock it themselves, so
// their caller must already hold it.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    // True while memory holds a change that the file did not take.
    bool dirty = false;
    // The DataPath generation at the last load; when it moves on, Loaded reads the file again.
    std::uint64_t generation = 0;
    std::string testPath;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static Store s;
    return s;
}

// Lets Set skip the disk for an unchanged value. With plain == a stored NaN would differ from
// itself, and setting it again would write the file each time.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0; // NaN equals itself, 0 and -0 differ
    }
    return a == b;
}

// JSON has no non-finite numbers, so those travel as text.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Each finite float is exact as a double, so the narrowing in FloatFromJson gives the same
    // float back.
    return static_cast<double>(f);
}

// Whole numbers are accepted too, so a file holding 3 reads as 3.0. On failure out is left alone.
bool FloatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf") out = std::numeric_limits<float>::infinity();
        else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    return false;
}

// An entry is an object with exactly one member, named after its kind, such as {"int": 5}. Other
// shapes, unknown kinds and ints out of range return false and leave out unchanged.
bool EntryFromJson(const json& entry, Value& out) {
    if (!entry.is_object() || entry.size() != 1) return false;
    auto first = entry.begin();
    const std::string kind = first.key();  // a copy: the key must outlive the iterator
    const json& v = first.value();
    if (kind == "int") {
        if (!v.is_number_integer()) return false;
        // Unsigned numbers need their own check: 18446744073709551615 read as int64 would become
        // -1 and pass the range test below.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto wide = v.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(wide);
        return true;
    }
    if (kind == "float") {
        float f = 0;
        if (!FloatFromJson(v, f)) return false;
        out = f;
        return true;
    }
    if (kind == "string") {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    }
    return false;
}

// Each value is wrapped with its kind, so that an int 1 and a float 1 are still told apart after a
// reload.
std::string Serialize(const Store& s) {
    json root = json::object();
    for (const auto& [key, value] : s.values) {
        json entry = json::object();
        if (const int* i = std::get_if<int>(&value)) entry["int"] = *i;
        else if (const float* f = std::get_if<float>(&value)) entry["float"] = FloatToJson(*f);
        else entry["string"] = std::get<std::string>(value);
        root[key] = std::move(entry);
    }
    // Text that is not UTF-8 cannot go into JSON; replacing it beats losing the whole file.
    return root.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

void SetAside(const std::string& path) {
    // The error_code overload keeps a failed rename from throwing; loading goes on with an empty
    // map either way.
    std::error_code ec;
    std::filesystem::rename(path, path + ".corrupt", ec);
}

void Load(Store& s) {
    s.values.clear();
    s.dirty = false;
    s.path = s.testPath.empty() ? DataPath::Combine(PlayerPrefs::kFileName) : s.testPath;
    s.generation = DataPath::Generation();
    // Set before the file is touched, so a missing or unreadable file counts as loaded and empty
    // instead of being tried again on each call.
    s.loaded = true;
    if (!FileIO::Exists(s.path)) return;

    // A settings file is a few kilobytes; one far larger is damage, and parsing it would cost
    // seconds and gigabytes before the game starts.
    std::error_code ec;
    // On failure file_size returns the largest possible value, so ec must be tested first or the
    // error would look like a huge file.
    const auto size = std::filesystem::file_size(s.path, ec);
    if (!ec && size > PlayerPrefs::kMaxFileBytes) {
        Debug::LogError("PlayerPrefs: " + s.path + " is corrupt (" + std::to_string(size) + " bytes, more than " +
                        std::to_string(PlayerPrefs::kMaxFileBytes) + "); starting with no preferences (kept as " +
                        s.path + ".corrupt)");
        SetAside(s.path);
        return;
    }
    std::string text;
    if (FileStatus read = FileIO::ReadText(s.path, text); !read) {
        Debug::LogError("PlayerPrefs: " + read.error + "; starting with no preferences");
        return;
    }
    // The false turns off exceptions; bad syntax then gives a discarded value, tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("PlayerPrefs: " + s.path + " is corrupt; starting with no preferences (kept as " + s.path +
                        ".corrupt)");
        SetAside(s.path);
        return;
    }
    for (const auto& [key, entry] : root.items()) {
        Value value;
        // A bad entry costs only itself; the others still load.
        if (EntryFromJson(entry, value)) s.values.emplace(key, std::move(value));
        else Debug::LogError("PlayerPrefs: " + s.path + ": unreadable entry \"" + key + "\" dropped");
    }
}

Store& Loaded() {
    Store& s = TheStore();
    // A test path does not depend on the data folder, so a new generation reloads only the normal
    // file.
    if (!s.loaded || (s.testPath.empty() && s.generation != DataPath::Generation())) Load(s);
    return s;
}

// True only when the file took the text. After either failure dirty is set, so Save, or a Set of
// even an equal value, tries again.
bool Write(Store& s) {
    const std::string text = Serialize(s);
    // A file the next start would refuse as too large must not replace a good one.
    if (text.size() > PlayerPrefs::kMaxFileBytes) {
        s.dirty = true;
        Debug::LogError("PlayerPrefs: the preferences would take " + std::to_string(text.size()) +
                        " bytes, more than " + std::to_string(PlayerPrefs::kMaxFileBytes) +
                        "; the change is kept in memory only");
        return false;
    }
    FileStatus status = FileIO::WriteText(s.path, text);
    s.dirty = !status.ok;
    if (!status) Debug::LogError("PlayerPrefs: " + status.error + "; the change is kept in memory");
    return status.ok;
}

void Set(std::string_view key, Value value) {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    Store& s = Loaded();
    // The map's std::less<> allows a search by string_view, so a std::string is built only when a
    // key is inserted.
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // While an earlier write is pending, an equal value still goes on to Write.
        if (SameValue(it->second, value) && !s.dirty) return;
        // The new value may be of another kind; SetFloat on an int key turns it into a float key.
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    Write(s);
}

// Returns a copy, since a reference into the map could be changed by another thread once the lock
// is released. The default is converted to T only when the key is absent or holds another kind.
template <class T, class D>
T Get(std::string_view key, D&& defaultValue) {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return T(std::forward<D>(defaultValue));
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T(std::forward<D>(defaultValue));
}
} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

bool PlayerPrefs::HasKey(std::string_view key) {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    Store& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    Write(s);
}

void PlayerPrefs::DeleteAll() {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    Store& s = Loaded();
    // The file is checked as well as the map, because a file whose entries were all dropped on
    // load leaves the map empty but still has content to clear.
    if (s.values.empty() && !s.dirty && !FileIO::Exists(s.path)) return;
    s.values.clear();
    Write(s);
}

bool PlayerPrefs::Save() {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    Store& s = Loaded();
    return s.dirty ? Write(s) : true;
}

void PlayerPrefs::SetFilePathForTesting(const std::string& path) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Nothing is written here, so changes still waiting after a failed write are discarded with
    // the map.
    s.testPath = path;
    s.loaded = false;
    s.values.clear();
    s.dirty = false;
}

std::string PlayerPrefs::FilePath() {
    auto& raw = TheStore();
    std::lock_guard lock(raw.mutex);
    // Goes through Loaded because path is filled in only by Load.
    return Loaded().path;
}

} // namespace Engine
