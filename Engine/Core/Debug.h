#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogType { Log, Warning, Error };

// The runtime's log: standard error plus one optional sink (tests capture lines through it).
// Thread-safe: the simulated ad networks log from their own threads.
class Debug {
public:
    using Sink = std::function<void(LogType, std::string_view)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Replaces the sink; returns the previous one.
    static Sink SetSink(Sink sink);
    // Standard error output can be muted (tests that log thousands of lines on purpose).
    static void SetEchoToStderr(bool echo);
};

struct LogLine {
    LogType type;
    std::string text;
};

// Captures every line logged while it lives (and still passes them to the previous sink).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    Debug::Sink previous_;
};

} // namespace Engine
