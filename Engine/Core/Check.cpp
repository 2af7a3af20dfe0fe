/*
 * Writes failed checks to the error log with the condition's text and its place; a failed check
 * returns to its caller, a failed assertion ends the process.
 */
#include "Engine/Core/Check.h"

#include <cstdlib>
#include <string>

#include "Engine/Core/Debug.h"

namespace Engine::detail {

void ReportCheckFailure(std::string_view message, const char* condition, const char* file, int line) {
    Debug::LogError(std::string(message) + " (check '" + condition + "' at " + file + ":" + std::to_string(line) + ")");
}

void ReportAssertFailure(const char* condition, const char* file, int line) {
    Debug::LogError(std::string("Invariant broken: '") + condition + "' at " + file + ":" + std::to_string(line));
    // Comes after the log, since abort never returns.
    std::abort();
}

} // namespace Engine::detail
