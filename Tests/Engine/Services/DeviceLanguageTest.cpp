/*
 * Checks how locale texts map to a SystemLanguage, and that Get follows the environment variables
 * unless a language has been set by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Services/DeviceLanguage.h"

namespace {

using Engine::DeviceLanguage;
using Engine::SystemLanguage;

TEST(DeviceLanguage, LocaleTextsGiveTheirLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Only the part before the region, encoding or modifier counts, in either letter case, and a
    // list such as pt_BR:en gives its first entry.
    const Case cases[] = {
        {"pt_BR.UTF-8", SystemLanguage::Portuguese}, {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"vi", SystemLanguage::Vietnamese},          {"VI_vn", SystemLanguage::Vietnamese},
        {"en_US.UTF-8", SystemLanguage::English},    {"pt-PT", SystemLanguage::Portuguese},
        {"pt_BR:en", SystemLanguage::Portuguese},    {"de_DE@euro", SystemLanguage::German},
        {"C", SystemLanguage::Unknown},              {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(DeviceLanguage::FromLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceLanguage, EnvironmentUnlessSet) {
    const char* saved[4] = {};
    const char* names[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The text from getenv may not outlive the changes below, so it is copied. A null in saved
    // marks a variable that was not set, and the restore loop unsets it again.
    std::string keep[4];
    for (int i = 0; i < 4; ++i) {
        if (const char* v = std::getenv(names[i])) {
            keep[i] = v;
            saved[i] = keep[i].c_str();
        }
        ::unsetenv(names[i]);
    }
    ::setenv("LANG", "ru_RU.UTF-8", 1);
    ::setenv("LC_ALL", "vi_VN.UTF-8", 1);
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::Vietnamese) << "LC_ALL comes before LANG";
    DeviceLanguage::Set(SystemLanguage::Portuguese);
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::Portuguese);
    DeviceLanguage::Reset();
    ::unsetenv("LC_ALL");
    // With the override gone and LC_ALL removed, the answer falls to LANG, so Get must read the
    // environment afresh.
    EXPECT_EQ(DeviceLanguage::Get(), SystemLanguage::Russian);
    for (int i = 0; i < 4; ++i) {
        if (saved[i]) ::setenv(names[i], saved[i], 1);
        else ::unsetenv(names[i]);
    }
}

} // namespace
