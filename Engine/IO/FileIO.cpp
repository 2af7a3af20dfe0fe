/*
 * Reads whole files and replaces files by way of a flushed temporary. Every write goes through
 * Stage, which fills the temporary and hands its name to a Staged object, and then Commit, which
 * renames it over the target; a Staged that still holds a name removes that file when destroyed.
 * One process-wide failure hook, guarded by a mutex, is consulted at each write stage. System
 * error codes are turned into FileStatus messages.
 */
#include "Engine/IO/FileIO.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTempMarker = ".tmp-";

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
FileIO::FailureHook& Hook() {
    static FileIO::FailureHook hook;
    return hook;
}

bool ShouldFail(WriteStage stage, const std::string& path) {
    // The hook is copied under the lock and called outside it, so a hook may itself call
    // SetFailureHook without deadlock.
    FileIO::FailureHook hook;
    {
        std::lock_guard lock(HookMutex());
        if (!Hook()) return false;
        hook = Hook();
    }
    return hook(stage, path);
}

std::string ErrnoText(int err) { return std::strerror(err); }

std::string InjectedFailure(WriteStage stage, const std::string& path) {
    return "cannot write " + path + ": injected failure at " + WriteStageName(stage);
}

// Writes everything, resuming after signals and short writes.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        // A short write moves on by what was taken: of 10 bytes with 4 written, the next round
        // starts at byte 4 with 6 left.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::string& folder) {
    // An empty folder means the target was a bare file name, so the current folder is flushed.
    // Failures go unreported because the target has already been replaced by then.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Shared by the text and byte readers; a failure leaves `out` empty, never partly filled.
template <class Container>
FileStatus ReadInto(const std::string& path, Container& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileStatus::Failure("cannot read " + path + ": " + ErrnoText(errno));
    struct stat st {};
    // Opening a folder read-only can succeed, so it is turned away here with a clear message.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileStatus::Failure("cannot read " + path + ": is a folder");
    }
    // The size is only a hint for reserving. The loop reads until read returns 0, which also
    // handles a file that grows or reports size 0.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close may overwrite errno.
            int err = errno;
            ::close(fd);
            out.clear();
            return FileStatus::Failure("cannot read " + path + ": " + ErrnoText(err));
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return FileStatus::Success();
}
} // namespace

const char* WriteStageName(WriteStage stage) {
    switch (stage) {
    case WriteStage::CreateTemporary: return "create temporary";
    case WriteStage::WriteTemporary: return "write temporary";
    case WriteStage::SyncTemporary: return "sync temporary";
    case WriteStage::Rename: return "rename";
    }
    return "?";
}

FileStatus FileIO::ReadText(const std::string& path, std::string& out) { return ReadInto(path, out); }

FileStatus FileIO::ReadBytes(const std::string& path, std::vector<std::uint8_t>& out) { return ReadInto(path, out); }

FileStatus FileIO::WriteText(const std::string& path, std::string_view text) {
    return WriteAtomically(path, text.data(), text.size());
}

FileStatus FileIO::WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, bytes.data(), bytes.size());
}

// When Stage fails, `staged` holds no name and its destructor has nothing to remove.
FileStatus FileIO::WriteAtomically(const std::string& path, const void* data, std::size_t size) {
    Staged staged;
    if (FileStatus written = Stage(path, data, size, staged); !written) return written;
    return staged.Commit();
}

FileStatus FileIO::StageText(const std::string& path, std::string_view text, Staged& out) {
    return Stage(path, text.data(), text.size(), out);
}

FileStatus FileIO::StageBytes(const std::string& path, std::span<const std::uint8_t> bytes, Staged& out) {
    return Stage(path, bytes.data(), bytes.size(), out);
}

// Fills `out` only after the data is written, flushed and closed; each earlier exit leaves no
// temporary behind and the target untouched. Whatever `out` had staged before is discarded at the
// start, even if this call then fails.
FileStatus FileIO::Stage(const std::string& path, const void* data, std::size_t size, Staged& out) {
    out.Discard();
    if (path.empty()) return FileStatus::Failure("cannot write a file with an empty path");
    fs::path target(path);
    std::string folder = target.parent_path().string();
    if (!folder.empty()) {
        if (FileStatus made = CreateDirectories(folder); !made) return made;
    }
    if (IsDirectory(path)) return FileStatus::Failure("cannot write " + path + ": is a folder");

    // Unique per process and call, so that two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    // For "saves/slot1.json", process 4242 and counter 0 this gives
    // "saves/.slot1.json.tmp-4242-0". Staying in the target's folder matters because rename cannot
    // cross file systems. IsTemporaryName relies on the leading dot and the marker.
    std::string temp = (folder.empty() ? std::string() : folder + "/") + "." + target.filename().string() +
                       std::string(kTempMarker) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));

    if (ShouldFail(WriteStage::CreateTemporary, path)) return FileStatus::Failure(InjectedFailure(WriteStage::CreateTemporary, path));
    // O_TRUNC empties a leftover file of the same name, which a reused process id could meet.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return FileStatus::Failure("cannot write " + path + ": " + ErrnoText(errno));

    // Callers build the message, errno text included, before this body runs, so close and unlink
    // cannot change the reported cause.
    auto abandon = [&](std::string message) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileStatus::Failure(std::move(message));
    };

    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Written in two parts so that the hook can stop the write midway: 5 bytes go as 2 and 3, and
    // 0 bytes write nothing.
    std::size_t half = size / 2;
    int err = 0;
    if (!WriteAll(fd, bytes, half, err)) return abandon("cannot write " + path + ": " + ErrnoText(err));
    if (ShouldFail(WriteStage::WriteTemporary, path)) return abandon(InjectedFailure(WriteStage::WriteTemporary, path));
    if (!WriteAll(fd, bytes + half, size - half, err)) return abandon("cannot write " + path + ": " + ErrnoText(err));

    if (ShouldFail(WriteStage::SyncTemporary, path)) return abandon(InjectedFailure(WriteStage::SyncTemporary, path));
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) return abandon("cannot write " + path + ": " + ErrnoText(errno));
    // Does not use abandon, which would close the descriptor a second time, when its number may
    // already belong to another file.
    if (::close(fd) != 0) {
        int closeErr = errno;
        ::unlink(temp.c_str());
        return FileStatus::Failure("cannot write " + path + ": " + ErrnoText(closeErr));
    }
    // From here on `out` owns the temporary.
    out.target_ = path;
    out.temp_ = std::move(temp);
    return FileStatus::Success();
}

// exchange makes the source's temp_ certainly empty. A moved-from string has no guaranteed value,
// and any name left there would make the source's destructor unlink the file now owned here.
FileIO::Staged::Staged(Staged&& other) noexcept
    : target_(std::move(other.target_)), temp_(std::exchange(other.temp_, std::string())) {}

FileIO::Staged& FileIO::Staged::operator=(Staged&& other) noexcept {
    if (this != &other) {
        // Removes the file this object had staged before it takes over another.
        Discard();
        target_ = std::move(other.target_);
        temp_ = std::exchange(other.temp_, std::string());
    }
    return *this;
}

FileIO::Staged::~Staged() { Discard(); }

// Leaves target_ in place, so Commit can still name it in a failure message afterwards.
void FileIO::Staged::Discard() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

// Works once per staged file: success and failure both empty temp_, so a second call reports that
// nothing is staged.
FileStatus FileIO::Staged::Commit() {
    if (temp_.empty()) return FileStatus::Failure("cannot write " + target_ + ": nothing staged");
    if (ShouldFail(WriteStage::Rename, target_)) {
        Discard();
        return FileStatus::Failure(InjectedFailure(WriteStage::Rename, target_));
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        // Read before Discard, whose unlink may change errno.
        int renameErr = errno;
        Discard();
        return FileStatus::Failure("cannot write " + target_ + ": " + ErrnoText(renameErr));
    }
    // The temporary name no longer exists after the rename, so it is forgotten before the
    // destructor can try to unlink it.
    temp_.clear();
    SyncFolder(fs::path(target_).parent_path().string());
    return FileStatus::Success();
}

// The error_code overload does not throw; a path that cannot be examined counts as absent.
bool FileIO::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileIO::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

FileStatus FileIO::Delete(const std::string& path) {
    std::error_code ec;
    // Looks at the entry itself without following links, so a link to a folder is removed as a
    // link and a dangling link is still found.
    auto status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return FileStatus::Success();
    if (status.type() == fs::file_type::directory) return FileStatus::Failure("cannot delete " + path + ": is a folder");
    // remove returns false without an error when the file vanished in the meantime, which counts
    // as deleted.
    if (!fs::remove(path, ec) && ec) return FileStatus::Failure("cannot delete " + path + ": " + ec.message());
    return FileStatus::Success();
}

FileStatus FileIO::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return FileStatus::Failure("cannot create folder " + path + ": " + ec.message());
    if (!fs::is_directory(path, ec)) return FileStatus::Failure("cannot create folder " + path + ": not a folder");
    return FileStatus::Success();
}

FileStatus FileIO::ListFiles(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return FileStatus::Failure("cannot list " + folder + ": " + ec.message());
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Kept apart from ec, so an entry whose type cannot be read is skipped and does not end
        // the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) names.push_back(std::move(name));
    }
    // A failed increment can end the loop by either test, so the error is checked once more and
    // the partial list dropped.
    if (ec) {
        names.clear();
        return FileStatus::Failure("cannot list " + folder + ": " + ec.message());
    }
    std::sort(names.begin(), names.end());
    return FileStatus::Success();
}

// Needs both signs: ".slot1.json.tmp-4242-0" matches, while ".slot1.json" and "notes.tmp-1" do
// not.
bool FileIO::IsTemporaryName(std::string_view name) {
    return !name.empty() && name.front() == '.' && name.find(kTempMarker) != std::string_view::npos;
}

int FileIO::RemoveStaleTemporaries(const std::string& folder, int olderThanSeconds) {
    int removed = 0;
    std::error_code ec;
    // With 60 seconds at time 1000 the cutoff is 940: a file changed at 930 goes, one changed at
    // 950 stays.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::seconds(olderThanSeconds);
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // A missing folder sets ec at once and gives 0. Errors on a single file go to fileEc and the
    // walk continues.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || !IsTemporaryName(it->path().filename().string())) continue;
        const auto changed = it->last_write_time(fileEc);
        if (fileEc || changed > cutoff) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

FileIO::FailureHook FileIO::SetFailureHook(FailureHook hook) {
    std::lock_guard lock(HookMutex());
    // Taking the old hook and storing the new one under a single lock keeps ShouldFail from seeing
    // the state in between.
    FailureHook old = std::move(Hook());
    Hook() = std::move(hook);
    return old;
}

FileIO::ScopedWriteFailure::ScopedWriteFailure(WriteStage stage, std::string pathFragment)
    : failures_(std::make_shared<int>(0)) {
    // The hook shares ownership of the counter and does not capture `this`, because a copy taken
    // by ShouldFail may still run after this object is gone.
    auto failures = failures_;
    // Replaces the earlier hook and does not call it, so in nested scopes only the innermost one
    // acts.
    previous_ = SetFailureHook([stage, fragment = std::move(pathFragment), failures](WriteStage at, std::string_view path) {
        if (at != stage) return false;
        if (!fragment.empty() && path.find(fragment) == std::string_view::npos) return false;
        ++*failures;
        return true;
    });
}

// Puts back the hook found at construction, so nested scopes must end in reverse order.
FileIO::ScopedWriteFailure::~ScopedWriteFailure() { SetFailureHook(std::move(previous_)); }

} // namespace Engine
