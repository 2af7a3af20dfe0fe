#pragma once
#include <string>
#include <string_view>

namespace Engine {

// Where a remote-configuration value came from.
enum class RemoteConfigSource {
    Static,  // the service holds nothing for the key: an empty text
    Default, // a default that the caller registered
    Remote,  // a fetched value that has been activated
};

const char* RemoteConfigSourceName(RemoteConfigSource source);

// One value as text with typed readings. A reading that does not convert gives zero or false,
// never an error.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    RemoteConfigValue(std::string text, RemoteConfigSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    RemoteConfigSource Source() const { return source_; }

    // A whole number; a real number with no fraction ("45.0", "1e3") counts, a fraction does not.
    long long LongValue() const;
    // A finite real number.
    double DoubleValue() const;
    // true for 1, true, t, yes, y, on (any case); false for everything else.
    bool BooleanValue() const;

    static bool TryParseLong(std::string_view text, long long& out);
    static bool TryParseDouble(std::string_view text, double& out);

private:
    std::string text_;
    RemoteConfigSource source_ = RemoteConfigSource::Static;
};

} // namespace Engine
