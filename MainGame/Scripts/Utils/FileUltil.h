#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// File access under a full path ("/" separated). Writes are atomic and create missing folders;
// a failed read or write ends the operation with a run-time error (std::runtime_error).
class FileUltil {
public:
    static bool IsFileExists(const std::string& pathfile);
    static void DeleteFile(const std::string& pathfile);
    static void WriteFile(const std::string& pathfile, const std::vector<uint8_t>& datas, bool isReplace);
    // Written as UTF-8 without a byte-order mark.
    static void WriteFile(const std::string& pathfile, std::string_view content, bool isReplace);
    static std::string ReadFile(const std::string& pathfile);
    static std::vector<uint8_t> ReadFileByte(const std::string& pathfile);
};
