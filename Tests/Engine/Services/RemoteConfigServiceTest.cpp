/*
 * Checks a configuration service that layers activated server values over in-app defaults over an
 * empty static value. A fetch reads a JSON file acting as the server, an activation makes the
 * fetched values live and stores them, and both return tasks that finish only in a later Poll. The
 * fixture owns the clock, so delays and cache ages pass without waiting. Building another service
 * on the same store path acts as the next run of the app.
 */
#include "Engine/Services/RemoteConfigService.h"

#include "Engine/Core/Debug.h"
#include "Engine/IO/FileIO.h"
#include "Tests/Engine/IO/TempFolder.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RemoteConfigValue, TypedReadingsGiveZeroOrFalseWhenTheTextDoesNotConvert) {
    // Each row holds one text and what all three typed readings must make of it, since a text may
    // convert for one type and not for another.
    struct Case {
        const char* text;
        // Zero stands both for a real 0 and for text that does not convert; the reading itself
        // does not tell them apart.
        long long asLong;
        double asDouble;
        bool asBool;
    };
    // A long needs a whole value, not whole-number spelling: "45.0" gives 45 and "1e3" gives 1000,
    // while "45.5" gives 0 but still reads as 45.5. Surrounding blanks are ignored, other trailing
    // text spoils the number. Out of range reads as 0: 1e400 for a double, twenty nines for a long
    // though the double gives 1e20. The largest long must come back exactly, which a detour
    // through double would lose. True is 1, true, t, yes, y or on in either case, so "2" is false.
    const Case cases[] = {
        {"45", 45, 45.0, false},
        {"45.0", 45, 45.0, false},
        {"45.5", 0, 45.5, false},
        {" 7\n", 7, 7.0, false},
        {"+3", 3, 3.0, false},
        {"-12", -12, -12.0, false},
        {"1e3", 1000, 1000.0, false},
        {"1", 1, 1.0, true},
        {"0", 0, 0.0, false},
        {"2", 2, 2.0, false},
        {"true", 0, 0.0, true},
        {"TRUE", 0, 0.0, true},
        {"t", 0, 0.0, true},
        {"Yes", 0, 0.0, true},
        {"y", 0, 0.0, true},
        {"on", 0, 0.0, true},
        {"false", 0, 0.0, false},
        {"truthy", 0, 0.0, false},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"12abc", 0, 0.0, false},
        {"1,5", 0, 0.0, false}, // no locale decides the decimal mark
        {"nan", 0, 0.0, false},
        {"inf", 0, 0.0, false},
        {"1e400", 0, 0.0, false},
        {"99999999999999999999", 0, 1e20, false},
        {"9223372036854775807", 9223372036854775807LL, 9223372036854775807.0, false},
        {"860,600", 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteConfigValue v(c.text, RemoteConfigSource::Remote);
        EXPECT_EQ(v.LongValue(), c.asLong);
        EXPECT_EQ(v.DoubleValue(), c.asDouble);
        EXPECT_EQ(v.BooleanValue(), c.asBool);
        // The text itself is never normalised: " 7\n" keeps its blanks although it reads as 7.
        EXPECT_EQ(v.StringValue(), c.text);
    }
}

class RemoteConfigServiceTest : public ::testing::Test {
protected:
    RemoteConfigSettings Settings() const {
        RemoteConfigSettings s;
        s.serverValuesPath = server;
        s.storePath = store;
        return s;
    }
    // The store is read anew by each service made here, while all of them share the fixture's
    // clock.
    RemoteConfigService MakeService() { return RemoteConfigService(Settings(), [this] { return now; }); }
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
    // FetchAndActivate.
    void WriteServer(const std::string& text) { ASSERT_TRUE(FileIO::WriteText(server, text)); }
    // Runs the request to its end the way a caller does, once per frame.
    void PollUntilDone(RemoteConfigService& service, const RemoteConfigTask& task, int maxFrames = 10) {
        // Ten frames of 0.1 s allow about one second of clock time. A task that never finishes
        // ends the loop still pending, and the caller's assertion then reports it.
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) {
            now += 0.1;
            service.Poll();
        }
    }
    void FetchAndActivate(RemoteConfigService& service) {
        RemoteConfigTask fetch = service.FetchAsync();
        PollUntilDone(service, fetch);
        ASSERT_TRUE(fetch.IsSucceeded()) << fetch.Error();
        RemoteConfigTask activate = service.ActivateAsync();
        PollUntilDone(service, activate);
        ASSERT_TRUE(activate.IsSucceeded()) << activate.Error();
    }

    // Members are initialised in declaration order and both paths are built from dir, so it must
    // stay above them.
    Testing::TempFolder dir;
    std::string server = dir / "server.json";
    // The fixture never creates the data folder, so saving has to.
    std::string store = dir / "data/remote-config.json";
    double now = 100.0;
};

TEST_F(RemoteConfigServiceTest, DefaultsHoldUntilActivationAndUnknownKeysAreStatic) {
    RemoteConfigService service = MakeService();
    // Defaults of four types are all kept as text: 8LL becomes "8", true becomes "true" and 0.25
    // becomes "0.25".
    RemoteConfigTask defaults = service.SetDefaults({{"TimeWaitShowSplash", 8LL},
                                                     {"ConfigAds", "{\"placements\":[]}"},
                                                     {"IsFixSizePanelMrec", true},
                                                     {"ratio", 0.25}});
    EXPECT_FALSE(defaults.IsCompleted()); // completes asynchronously
    service.Poll();
    EXPECT_TRUE(defaults.IsSucceeded());

    struct Expect {
        const char* key;
        const char* text;
        RemoteConfigSource source;
    };
    // Compares text and source together, because the same text could come from the wrong layer.
    auto check = [&](std::initializer_list<Expect> expected) {
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.key);
            RemoteConfigValue v = service.GetValue(e.key);
            EXPECT_EQ(v.StringValue(), e.text);
            EXPECT_EQ(v.Source(), e.source);
        }
    };
    // DelayShowAdsBreak has neither a default nor a server value yet, hence the empty text and the
    // Static source.
    check({{"TimeWaitShowSplash", "8", RemoteConfigSource::Default},
           {"ConfigAds", "{\"placements\":[]}", RemoteConfigSource::Default},
           {"IsFixSizePanelMrec", "true", RemoteConfigSource::Default},
           {"ratio", "0.25", RemoteConfigSource::Default},
           {"DelayShowAdsBreak", "", RemoteConfigSource::Static}});
    EXPECT_EQ(service.GetValue("TimeWaitShowSplash").DoubleValue(), 8.0);
    EXPECT_TRUE(service.GetValue("IsFixSizePanelMrec").BooleanValue());

    WriteServer(R"({"TimeWaitShowSplash": 3, "DelayShowAdsBreak": "45"})");
    RemoteConfigTask fetch = service.FetchAsync();
    EXPECT_FALSE(fetch.IsCompleted());
    PollUntilDone(service, fetch);
    ASSERT_TRUE(fetch.IsSucceeded());
    // Fetched but not activated: nothing changes yet.
    check({{"TimeWaitShowSplash", "8", RemoteConfigSource::Default},
           {"DelayShowAdsBreak", "", RemoteConfigSource::Static}});

    RemoteConfigTask activate = service.ActivateAsync();
    PollUntilDone(service, activate);
    ASSERT_TRUE(activate.IsSucceeded());
    // True says that this activation made newly fetched values live.
    EXPECT_TRUE(activate.Result());
    // Layering works key by key: the two keys the server sent are now Remote, while ConfigAds
    // keeps its default.
    check({{"TimeWaitShowSplash", "3", RemoteConfigSource::Remote},
           {"DelayShowAdsBreak", "45", RemoteConfigSource::Remote},
           {"ConfigAds", "{\"placements\":[]}", RemoteConfigSource::Default}});
    // The union of four defaults and one server-only key, without duplicates. The order is by
    // character code, so lowercase "ratio" comes after the capitals.
    EXPECT_EQ(service.Keys(), (std::vector<std::string>{"ConfigAds", "DelayShowAdsBreak", "IsFixSizePanelMrec",
                                                        "TimeWaitShowSplash", "ratio"}));

    RemoteConfigTask again = service.ActivateAsync();
    PollUntilDone(service, again);
    EXPECT_TRUE(again.IsSucceeded());
    EXPECT_FALSE(again.Result()); // nothing new to activate
}

TEST_F(RemoteConfigServiceTest, ServerValuesOfEveryJsonKindBecomeText) {
    WriteServer(R"({
        "asNumber": 45, "asText": "45", "real": 0.5, "flag": true, "off": false,
        "ConfigAds": {"a": [1, 2]}, "nothing": null
    })");
    RemoteConfigService service = MakeService();
    FetchAndActivate(service);
    EXPECT_EQ(service.GetValue("asNumber").DoubleValue(), 45.0);
    EXPECT_EQ(service.GetValue("asText").DoubleValue(), 45.0);
    EXPECT_EQ(service.GetValue("real").StringValue(), "0.5");
    EXPECT_TRUE(service.GetValue("flag").BooleanValue());
    EXPECT_EQ(service.GetValue("off").StringValue(), "false");
    // Objects are written back as compact JSON, without the blanks of the server's text.
    EXPECT_EQ(service.GetValue("ConfigAds").StringValue(), R"({"a":[1,2]})");
    // A null counts as no value at all, so the key falls through to Static.
    EXPECT_EQ(service.GetValue("nothing").Source(), RemoteConfigSource::Static);
}

TEST_F(RemoteConfigServiceTest, ScriptedDelaysAndOutcomes) {
    WriteServer(R"({"k": "v"})");
    RemoteConfigSettings s = Settings();
    // The fetch is due 2.0 s after the request: still pending at 1.9 s, finished at the next 0.1
    // s.
    s.fetchDelaySeconds = 2.0;
    RemoteConfigService service(s, [this] { return now; });

    RemoteConfigTask fetch = service.FetchAsync();
    now += 1.9;
    service.Poll();
    EXPECT_FALSE(fetch.IsCompleted());
    now += 0.1;
    service.Poll();
    EXPECT_TRUE(fetch.IsSucceeded());
    // The recorded time is that of completion, not of the request two seconds earlier.
    EXPECT_EQ(service.lastFetchTime(), now);

    struct Case {
        RemoteConfigOutcome outcome;
        RemoteConfigTask::Status status;
    };
    for (Case c : {Case{RemoteConfigOutcome::Fail, RemoteConfigTask::Status::Faulted},
                   Case{RemoteConfigOutcome::Cancel, RemoteConfigTask::Status::Canceled},
                   Case{RemoteConfigOutcome::NeverComplete, RemoteConfigTask::Status::Pending}}) {
        s.fetchDelaySeconds = 0.5;
        s.fetchOutcome = c.outcome;
        s.activateOutcome = c.outcome;
        // New settings apply to requests started afterwards on the same service, so each round
        // scripts its own outcome.
        service.SetSettings(s);
        RemoteConfigTask f = service.FetchAsync();
        RemoteConfigTask a = service.ActivateAsync();
        // Far beyond the 0.5 s delay, so a task still pending is one that never completes, not one
        // that is early.
        now += 1000.0;
        service.Poll();
        EXPECT_EQ(f.status(), c.status);
        EXPECT_EQ(a.status(), c.status);
        // The successful fetch above was never activated, and no activation in this loop succeeds,
        // so its value must stay invisible.
        EXPECT_EQ(service.GetValue("k").Source(), RemoteConfigSource::Static);
    }
}

TEST_F(RemoteConfigServiceTest, FetchFailsWithoutAServerAndKeepsTheActiveValues) {
    WriteServer(R"({"DelayShowAdsBreak": 45})");
    RemoteConfigService service = MakeService();
    // Makes 45 the live value that every failing fetch below has to leave alone.
    FetchAndActivate(service);

    struct Case {
        const char* label;
        std::string serverPath;
        std::string text; // empty: no file
        const char* errorFragment;
    };
    // Objects and arrays are kept as their text; one nested past the limit is refused whole.
    const std::string deep = "{\"k\": " + std::string(200, '[') + std::string(200, ']') + "}";
    // The rows fail at different stages: no path configured, no file at the path, text cut off in
    // the middle, valid JSON whose root is an array, and 200 nested arrays against a limit of 128.
    // The last column is a piece of the message, mostly the file name, so that the error says
    // which file was at fault.
    const Case cases[] = {
        {"no setting", "", "", "no server values"},
        {"missing file", dir / "absent.json", "", "absent.json"},
        {"not json", dir / "bad.json", "{\"DelayShowAdsBreak\": ", "bad.json"},
        {"not an object", dir / "list.json", "[45]", "list.json"},
        {"nested too deep", dir / "deep.json", deep, "nests deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.text.empty()) {
            ASSERT_TRUE(FileIO::WriteText(c.serverPath, c.text));
        }
        RemoteConfigSettings s = Settings();
        // Only the server path changes; the store stays the same, so the live value could be
        // harmed if a failure wrote to it.
        s.serverValuesPath = c.serverPath;
        service.SetSettings(s);
        RemoteConfigTask fetch = service.FetchAsync();
        PollUntilDone(service, fetch);
        EXPECT_TRUE(fetch.IsFaulted());
        EXPECT_NE(fetch.Error().find(c.errorFragment), std::string::npos) << fetch.Error();
        RemoteConfigTask activate = service.ActivateAsync();
        PollUntilDone(service, activate);
        // A failed fetch leaves nothing to activate.
        EXPECT_FALSE(activate.Result());
        EXPECT_EQ(service.GetValue("DelayShowAdsBreak").StringValue(), "45");
        EXPECT_EQ(service.GetValue("DelayShowAdsBreak").Source(), RemoteConfigSource::Remote);
    }
}

TEST_F(RemoteConfigServiceTest, ActivatedValuesPersistIntoTheNextRun) {
    WriteServer(R"({"DelayShowAdsBreak": 45, "AdsBreakIsMrec": true})");
    {
        // The first service is destroyed at the end of this block, so the second can learn the
        // values only from the store.
        RemoteConfigService first = MakeService();
        FetchAndActivate(first);
    }
    // With the server file gone, a value of 45 below cannot come from a fresh read of it.
    ASSERT_TRUE(FileIO::Delete(server));

    RemoteConfigService second = MakeService();
    // No Poll follows, so defaults must be readable as soon as SetDefaults returns, before its
    // task completes. The stored true for AdsBreakIsMrec still wins over the default false.
    second.SetDefaults({{"AdsBreakIsMrec", false}, {"IsShowMrecBackHome", false}});
    EXPECT_EQ(second.GetValue("DelayShowAdsBreak").DoubleValue(), 45.0);
    EXPECT_EQ(second.GetValue("DelayShowAdsBreak").Source(), RemoteConfigSource::Remote);
    EXPECT_TRUE(second.GetValue("AdsBreakIsMrec").BooleanValue());
    EXPECT_EQ(second.GetValue("IsShowMrecBackHome").Source(), RemoteConfigSource::Default);

    // A later activation replaces the whole set: keys the server dropped fall back.
    WriteServer(R"({"AdsBreakIsMrec": false})");
    FetchAndActivate(second);
    RemoteConfigService third = MakeService();
    // The third service has no defaults, so Static shows that the old 45 was removed from the
    // store and not merely hidden.
    EXPECT_EQ(third.GetValue("DelayShowAdsBreak").Source(), RemoteConfigSource::Static);
    EXPECT_EQ(third.GetValue("AdsBreakIsMrec").StringValue(), "false");
}

TEST_F(RemoteConfigServiceTest, ACorruptStoreIsReportedAndReadAsEmpty) {
    ASSERT_TRUE(FileIO::WriteText(store, "{\"values\": {\"Delay"));
    // Capture starts before the service is made, so an error raised while it loads the store is
    // caught too.
    LogCapture log;
    RemoteConfigService service = MakeService();
    service.SetDefaults({{"DelayShowAdsBreak", 70LL}});
    EXPECT_EQ(service.GetValue("DelayShowAdsBreak").StringValue(), "70");
    EXPECT_EQ(service.GetValue("DelayShowAdsBreak").Source(), RemoteConfigSource::Default);
    // One report in total, although SetDefaults and two reads have used the service by now.
    ASSERT_EQ(log.Count("corrupt"), 1);
    EXPECT_EQ(log.Lines()[0].type, LogType::Error);

    WriteServer(R"({"DelayShowAdsBreak": 30})");
    FetchAndActivate(service);
    // The activation has replaced the corrupt file with a readable one, as another new service
    // shows.
    EXPECT_EQ(MakeService().GetValue("DelayShowAdsBreak").StringValue(), "30");
}

TEST_F(RemoteConfigServiceTest, AFreshFetchIsReusedWithinItsMaximumAge) {
    WriteServer(R"({"k": "1"})");
    RemoteConfigService service = MakeService();
    FetchAndActivate(service);
    WriteServer(R"({"k": "2"})");
    // The last fetch is only a few 0.1 s frames old, well under 3600 s, so the task succeeds
    // without reading the "2" now on the server.
    RemoteConfigTask cached = service.FetchAsync(3600.0);
    PollUntilDone(service, cached);
    EXPECT_TRUE(cached.IsSucceeded());
    RemoteConfigTask activate = service.ActivateAsync();
    PollUntilDone(service, activate);
    // The reused values are already live, so the activation reports nothing new.
    EXPECT_FALSE(activate.Result());
    EXPECT_EQ(service.GetValue("k").StringValue(), "1");
    FetchAndActivate(service); // maximum age 0 goes to the server
    EXPECT_EQ(service.GetValue("k").StringValue(), "2");
}

} // namespace
} // namespace Engine
