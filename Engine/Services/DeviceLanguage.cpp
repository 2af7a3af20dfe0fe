/*
 * Works out which language to report: a value stored through Set wins over the environment, and
 * Reset uncovers the environment again. Environment text goes through FromLocale, which cuts it to
 * a lower-case code and looks that up in kCodes; Name searches the same table by enum value.
 */
#include "Engine/Services/DeviceLanguage.h"

#include <cstdlib>
#include <string>

namespace Engine {
namespace {

struct Code {
    std::string_view code;
    SystemLanguage language;
    std::string_view name;
};

constexpr Code kCodes[] = {
    {"en", SystemLanguage::English, "English"},       {"pt", SystemLanguage::Portuguese, "Portuguese"},
    {"ru", SystemLanguage::Russian, "Russian"},       {"vi", SystemLanguage::Vietnamese, "Vietnamese"},
    {"es", SystemLanguage::Spanish, "Spanish"},       {"fr", SystemLanguage::French, "French"},
    {"de", SystemLanguage::German, "German"},         {"it", SystemLanguage::Italian, "Italian"},
    {"ja", SystemLanguage::Japanese, "Japanese"},     {"ko", SystemLanguage::Korean, "Korean"},
    {"zh", SystemLanguage::Chinese, "Chinese"},       {"ar", SystemLanguage::Arabic, "Arabic"},
    {"hi", SystemLanguage::Hindi, "Hindi"},           {"id", SystemLanguage::Indonesian, "Indonesian"},
    {"th", SystemLanguage::Thai, "Thai"},             {"tr", SystemLanguage::Turkish, "Turkish"},
    {"pl", SystemLanguage::Polish, "Polish"},         {"nl", SystemLanguage::Dutch, "Dutch"},
    {"uk", SystemLanguage::Ukrainian, "Ukrainian"},
};

} // namespace

// Set(SystemLanguage::Unknown) still counts as an override, since the optional then holds a value;
// only Reset empties it.
std::optional<SystemLanguage>& DeviceLanguage::Override() {
    static std::optional<SystemLanguage> value;
    return value;
}

SystemLanguage DeviceLanguage::Get() {
    if (Override()) return *Override();
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first non-empty variable decides even when its text has no match: LANGUAGE="C" with
        // LANG="de_DE" gives Unknown, not German.
        if (v && *v) return FromLocale(v);
    }
    return SystemLanguage::Unknown;
}

void DeviceLanguage::Set(SystemLanguage language) { Override() = language; }

void DeviceLanguage::Reset() { Override().reset(); }

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // LANGUAGE may list several ("pt_BR:en"): the first one counts.
    locale = locale.substr(0, locale.find(':'));
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // Lower-cased by hand for ASCII only, so "PT-br" gives "pt" whatever the C locale is.
        code += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    for (const Code& k : kCodes) {
        if (k.code == code) return k.language;
    }
    return SystemLanguage::Unknown;
}

std::string_view DeviceLanguage::Name(SystemLanguage language) {
    for (const Code& k : kCodes) {
        if (k.language == language) return k.name;
    }
    // Unknown has no row in kCodes, so it ends here.
    return "Unknown";
}

} // namespace Engine
