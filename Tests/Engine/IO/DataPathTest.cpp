/*
 * Checks which source decides the data folder, and that the folder is made when asked for. The
 * option path is static state shared by all tests, so each test clears it at its end.
 */
#include "Engine/IO/DataPath.h"

#include "Tests/Engine/IO/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace Engine {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Keeps the pointer alone, so the name must outlive this object.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataPath, RulesInOrderOfPrecedence) {
    struct Case {
        const char* label;
        std::string overridePath;
        std::optional<std::string> env, xdg, home;
        std::string expected;
    };
    // An absent value unsets the variable, while an empty string sets it to nothing; the last case
    // shows that both fall through to the next rule. Closing slashes are cut, so "/env/" becomes
    // "/env".
    const std::vector<Case> cases = {
        {"option wins", "/opt/d/", "/env", "/xdg", "/home/p", "/opt/d"},
        {"environment next", "", "/env/", "/xdg", "/home/p", "/env"},
        {"xdg data home", "", std::nullopt, "/xdg/", "/home/p", "/xdg/physics-toys"},
        {"relative xdg ignored", "", std::nullopt, "rel", "/home/p", "/home/p/.local/share/physics-toys"},
        {"empty env ignored", "", "", std::nullopt, "/home/p", "/home/p/.local/share/physics-toys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Restored at the end of each pass, so no case sees another's variables.
        ScopedEnv env(DataPath::kEnvironmentVariable, c.env);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        DataPath::SetPersistentDataPath(c.overridePath);
        EXPECT_EQ(DataPath::ResolvePersistentDataPath(), c.expected);
    }
    DataPath::SetPersistentDataPath("");
}

TEST(DataPath, CreatesTheFolderOnDemandAndCountsChanges) {
    Testing::TempFolder dir;
    const std::string folder = dir / "nested/data";
    const auto before = DataPath::Generation();
    DataPath::SetPersistentDataPath(folder);
    EXPECT_GT(DataPath::Generation(), before);
    // Setting the path touches no disk; asking for it on the next line creates both levels.
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(DataPath::PersistentDataPath(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(DataPath::Combine("DataSandBox/Slot0"), folder + "/DataSandBox/Slot0");
    DataPath::SetPersistentDataPath("");
}

} // namespace
} // namespace Engine
