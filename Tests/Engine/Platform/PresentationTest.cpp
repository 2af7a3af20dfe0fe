/*
 * Checks that attaching a scripted input file to a backend either works or leaves nothing behind.
 * Each bad script is offered to a fresh headless backend, which is destroyed before Detach is
 * called, so a pointer kept from the refused attempt would be used after its target is gone. A
 * good script then shows the normal order, with Detach while the backend still lives.
 */
#include "Engine/Platform/Presentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Platform/Backend.h"
#include "Tests/Engine/IO/TempFolder.h"

namespace Engine {
namespace {

// A refused input script attaches nothing: the backend it was offered may go at once (as the
// game's start-up drops it) and detaching later touches nothing of it.
TEST(PresentationTest, ARefusedScriptLeavesNothingPointingAtTheBackend) {
    Testing::TempFolder dir;
    ASSERT_TRUE(FileIO::WriteText(dir / "not-json.json", "tap at 3"));
    ASSERT_TRUE(FileIO::WriteText(dir / "events-not-a-list.json", R"({"events": 5})"));
    ASSERT_TRUE(FileIO::WriteText(dir / "no-type.json", R"([{"frame": 1, "x": 3, "y": 4}])"));
    ASSERT_TRUE(FileIO::WriteText(dir / "deep.json", std::string(100000, '[') + std::string(100000, ']')));
    // An empty list padded with blanks is valid JSON, so its size, two bytes over the limit, is
    // the only reason to refuse it.
    ASSERT_TRUE(FileIO::WriteText(dir / "huge.json", "[" + std::string(ScriptedInputSource::kMaxFileBytes, ' ') + "]"));
    ASSERT_TRUE(FileIO::WriteText(dir / "good.json", R"([{"frame": 1, "type": "tap", "x": 3, "y": 4}])"));
    for (const std::string name : {"missing.json", "not-json.json", "events-not-a-list.json", "no-type.json", "deep.json", "huge.json", ""}) {
        SCOPED_TRACE(name);
        auto backend = Backend::Create(BackendKind::Headless);
        ASSERT_TRUE(backend->Init({}));
        PresentationOptions options;
        options.scriptPath = name.empty() ? dir.path() : dir / name;  // "": a folder
        // A new capture for each case makes the count of 1 mean one message for this script, not a
        // running total.
        LogCapture log;
        EXPECT_FALSE(Presentation::Attach(backend.get(), options));
        EXPECT_EQ(log.Count("ScriptedInputSource"), 1);
        backend.reset();
        Presentation::Detach();
    }

    auto backend = Backend::Create(BackendKind::Headless);
    ASSERT_TRUE(backend->Init({}));
    PresentationOptions options;
    options.scriptPath = dir / "good.json";
    EXPECT_TRUE(Presentation::Attach(backend.get(), options));
    Presentation::Detach();
}

} // namespace
} // namespace Engine
