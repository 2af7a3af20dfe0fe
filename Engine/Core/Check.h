#pragma once
#include <string_view>

namespace Engine::detail {
// "<message> (check '<condition>' at <file>:<line>)" as an error.
[[gnu::cold, gnu::noinline]] void ReportCheckFailure(std::string_view message, const char* condition, const char* file,
                                                     int line);
// Logs the broken invariant and aborts.
[[gnu::cold, gnu::noinline, noreturn]] void ReportAssertFailure(const char* condition, const char* file, int line);
} // namespace Engine::detail

// At an entry point where a caller breaks a contract: logs the message and returns from the
// calling function, with the value given after the message if it returns one. In every build.
//     GAME_CHECK(width >= 0, "Texture2D::Reinitialize: negative width", false);
#define GAME_CHECK(cond, message, ...)                                                   \
    do {                                                                                 \
        if (!(cond)) [[unlikely]] {                                                      \
            ::Engine::detail::ReportCheckFailure((message), #cond, __FILE__, __LINE__);  \
            return __VA_ARGS__;                                                          \
        }                                                                                \
    } while (false)

// An internal invariant, checked in debug builds (and where GAME_DEBUG_CHECKS is defined):
// a failure logs and aborts. Compiled out otherwise; the condition is not evaluated.
#if !defined(NDEBUG) || defined(GAME_DEBUG_CHECKS)
#define GAME_ASSERT(cond)                                                                \
    do {                                                                                 \
        if (!(cond)) [[unlikely]] ::Engine::detail::ReportAssertFailure(#cond, __FILE__, __LINE__); \
    } while (false)
#else
#define GAME_ASSERT(cond)          \
    do {                           \
        (void)sizeof((cond) ? 1 : 0); \
    } while (false)
#endif
