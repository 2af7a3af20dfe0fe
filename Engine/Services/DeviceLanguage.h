#pragma once
#include <optional>
#include <string_view>

namespace Engine {

enum class SystemLanguage {
    Unknown,
    English,
    Portuguese,
    Russian,
    Vietnamese,
    Spanish,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Chinese,
    Arabic,
    Hindi,
    Indonesian,
    Thai,
    Turkish,
    Polish,
    Dutch,
    Ukrainian,
};

// The language of the device. Read from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// first set one wins, e.g. "pt_BR.UTF-8") unless the game or a test sets it.
class DeviceLanguage {
public:
    static SystemLanguage Get();
    static void Set(SystemLanguage language);
    // Back to the environment.
    static void Reset();
    // A locale text ("ru_RU.UTF-8", "vi", "pt-BR", "pt_BR:en") to its language.
    static SystemLanguage FromLocale(std::string_view locale);
    static std::string_view Name(SystemLanguage language);

private:
    static std::optional<SystemLanguage>& Override();
};

} // namespace Engine
