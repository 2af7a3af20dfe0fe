#include "Engine/Prefs/PlayerPrefs.h"

#include <map>
#include <mutex>
#include <variant>

namespace Engine {
namespace {
using Value = std::variant<int, float, std::string>;
struct Store {
    std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    std::string path;
};
Store& TheStore() {
    static Store s;
    return s;
}
} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(std::string(key), Value(value));
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
    return std::get<float>(it->second);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(std::string(key), Value(value));
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
    return std::get<std::string>(it->second);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(std::string(key), Value(std::string(value)));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end()) s.values.erase(it);
}
void PlayerPrefs::DeleteAll() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.clear();
}
void PlayerPrefs::Save() {}
void PlayerPrefs::SetFilePathForTesting(const std::string& path) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.path = path;
    s.values.clear();
}
std::string PlayerPrefs::FilePath() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.path;
}

} // namespace Engine
