/*
 * Sends each log line to standard error and to one optional sink, under a single lock. The three
 * level methods all end in Write, which calls the sink with the lock held. LogCapture installs
 * itself as that sink, stores each line, passes it on to the sink it replaced, and puts that one
 * back when destroyed.
 */
#include "Engine/Core/Debug.h"

#include <cstdio>

namespace Engine {
namespace {
// Recursive because a sink runs under this lock and may itself log on the same thread.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Warning: return "warning: ";
    case LogType::Error: return "error: ";
    default: return "";
    }
}
} // namespace

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }

void Debug::Write(LogType type, std::string_view message) {
    std::lock_guard lock(LogMutex());
    if (Echo()) {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
    }
    if (CurrentSink()) {
        CurrentSink()(type, message);
    }
}

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Debug::SetEchoToStderr(bool echo) {
    std::lock_guard lock(LogMutex());
    Echo() = echo;
}

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](LogType type, std::string_view text) {
        {
            // Held only for the push. The older sink is called after release, so it may read this
            // capture without a deadlock.
            std::lock_guard lock(mutex_);
            lines_.push_back({type, std::string(text)});
        }
        if (previous_) previous_(type, text);
    });
}

// Nested captures must end in reverse order, since each restores the sink it found.
LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::Lines() const {
    // Returns a copy, so lines logged later do not change it.
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds 1. An empty fragment
// matches every line.
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) {
        if (l.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace Engine
