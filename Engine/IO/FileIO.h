#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Outcome of a file operation: nothing here throws; a failure carries a message that names the
// path and the cause.
struct FileStatus {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
    static FileStatus Success() { return {}; }
    static FileStatus Failure(std::string message) { return {false, std::move(message)}; }
};

// The steps of an atomic write, in order. A failure-injection hook can stop a write at any of
// them; whatever stops it, the file keeps its previous contents.
enum class WriteStage {
    CreateTemporary, // opening the temporary file beside the target
    WriteTemporary,  // after half of the data reached the temporary file
    SyncTemporary,   // flushing the temporary file to the disk
    Rename,          // replacing the target by the temporary file
};

const char* WriteStageName(WriteStage stage);

// File helpers for the player's data. Writes go to a temporary file in the target's folder,
// are flushed to the disk and then renamed over the target, so that a crash or a failure leaves
// either the old file or the new one, never half of one. Parent folders are created on demand.
class FileIO {
public:
    // Returns true to make the write of `path` fail at `stage` (tests).
    using FailureHook = std::function<bool(WriteStage stage, std::string_view path)>;

    static FileStatus ReadText(const std::string& path, std::string& out);
    static FileStatus ReadBytes(const std::string& path, std::vector<std::uint8_t>& out);
    static FileStatus WriteText(const std::string& path, std::string_view text);
    static FileStatus WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);

    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // Deleting a file that does not exist succeeds; folders are not deleted.
    static FileStatus Delete(const std::string& path);
    static FileStatus CreateDirectories(const std::string& path);
    // Names (not paths) of the regular files in `folder`, sorted, without the temporary files
    // of writes in progress. A missing folder is an error.
    static FileStatus ListFiles(const std::string& folder, std::vector<std::string>& names);

    // Installs a failure-injection hook (an empty one removes it); returns the previous one.
    static FailureHook SetFailureHook(FailureHook hook);

    // Makes the writes of its lifetime fail at one stage, optionally only for paths that
    // contain `pathFragment`.
    class ScopedWriteFailure {
    public:
        explicit ScopedWriteFailure(WriteStage stage, std::string pathFragment = {});
        ~ScopedWriteFailure();
        ScopedWriteFailure(const ScopedWriteFailure&) = delete;
        ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
        int failures() const { return *failures_; }

    private:
        FailureHook previous_;
        std::shared_ptr<int> failures_;
    };

    static bool IsTemporaryName(std::string_view name);
    // Removes the temporary files that writes stopped by a crash left in `folder` and the folders
    // under it, those last changed more than `olderThanSeconds` ago (a write in progress is
    // younger). Returns how many went; failures are skipped.
    static int RemoveStaleTemporaries(const std::string& folder, int olderThanSeconds = 60);

    // A file written and flushed to a temporary beside its target but not yet in place, so that
    // several files can be written in full before any of them replaces its target. Commit renames
    // it over the target; a staged file that is never committed is removed.
    class Staged {
    public:
        Staged() = default;
        Staged(Staged&& other) noexcept;
        Staged& operator=(Staged&& other) noexcept;
        Staged(const Staged&) = delete;
        Staged& operator=(const Staged&) = delete;
        ~Staged();

        FileStatus Commit();
        const std::string& target() const { return target_; }

    private:
        friend class FileIO;
        void Discard();
        std::string target_;
        std::string temp_;
    };
    static FileStatus StageText(const std::string& path, std::string_view text, Staged& out);
    static FileStatus StageBytes(const std::string& path, std::span<const std::uint8_t> bytes, Staged& out);

private:
    static FileStatus WriteAtomically(const std::string& path, const void* data, std::size_t size);
    static FileStatus Stage(const std::string& path, const void* data, std::size_t size, Staged& out);
};

} // namespace Engine
