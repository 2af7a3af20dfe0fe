/*
 * Forwards whole-file operations to FileIO and turns a failed status into a std::runtime_error
 * through Check. IsFileExists gives a plain answer instead and has no status to check.
 */
#include "MainGame/Scripts/Utils/FileUltil.h"

#include <stdexcept>

#include "Engine/IO/FileIO.h"

using Engine::FileIO;

namespace {
void Check(const Engine::FileStatus& status) {
    if (!status) throw std::runtime_error(status.error);
}
} // namespace

bool FileUltil::IsFileExists(const std::string& pathfile) {
    // A folder at this path counts as no file.
    return FileIO::Exists(pathfile) && !FileIO::IsDirectory(pathfile);
}

void FileUltil::DeleteFile(const std::string& pathfile) { Check(FileIO::Delete(pathfile)); }

// The atomic write replaces the file whether or not isReplace is set, so no half-deleted state
// is ever left behind.
void FileUltil::WriteFile(const std::string& pathfile, const std::vector<uint8_t>& datas, bool) {
    Check(FileIO::WriteBytes(pathfile, datas));
}

void FileUltil::WriteFile(const std::string& pathfile, std::string_view content, bool) {
    Check(FileIO::WriteText(pathfile, content));
}

std::string FileUltil::ReadFile(const std::string& pathfile) {
    std::string text;
    // Check throws before the return, so a caller does not receive text from a failed read.
    Check(FileIO::ReadText(pathfile, text));
    return text;
}

std::vector<uint8_t> FileUltil::ReadFileByte(const std::string& pathfile) {
    std::vector<uint8_t> bytes;
    Check(FileIO::ReadBytes(pathfile, bytes));
    return bytes;
}
