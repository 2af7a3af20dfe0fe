/*
 * Tests the cache that keeps several native ads ready per stream, using a scripted bridge in place
 * of a real ad network. Loaders request ads under keys; an arriving ad is placed in a slot by its
 * content; a show picks slots and pauses loading until its close runs. The test plays the bridge's
 * part, deciding when ads arrive, are lost or are dismissed, and then checks slots, requests and
 * callbacks. The number of slots comes from a small table installed before each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AdsTestClock.h"
#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Ads/NativeCacheStream.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;

namespace {

// Rows are layouts, columns are script types and each cell is a slot count: FullscreenSingleAds
// with DelayForceShowClose gives 3 slots. The tests below rely on these numbers.
constexpr const char* kTable = "layout,None,ForceShowClose,DelayForceShowClose,DelayHiddenClose,TwoStep\n"
                               "FullscreenSingleAds,0,2,3,2,0\n"
                               "FullscreenSplitAds,0,0,0,0,4\n"
                               "Collapsible,1,1,1,1,1\n"
                               "FixedInScreen,1,1,1,1,1\n";

// A `refresh` of 0 stands for no period given, and the stream then uses its 30 s default.
std::shared_ptr<ConfigAdsDetail> Entry(NativeLayoutType layout, NativeScriptType script, int32_t refresh = 0) {
    auto e = std::make_shared<ConfigAdsDetail>();
    e->format = AdsFormat::Native;
    e->nativeLayoutType = layout;
    e->nativeScriptType = script;
    e->timeRefreshNative = refresh;
    return e;
}

// The cache over a bridge of the test's own: loads are recorded, loaded flags and content keys
// are set by the test, and `present` answers each show as the test says.
class ScriptedStream : public NativeCacheStream {
public:
    using NativeCacheStream::HandleLoaded;
    using NativeCacheStream::HandleLost;
    ScriptedStream(int index, std::vector<std::string> ids, std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
        : NativeCacheStream(index, AdsNetwork::Admob, std::move(ids), std::move(usages)) {}

    // Each load is recorded as "key:id", in the order requested, so a test can see both which key
    // was used and which ad unit served it.
    std::vector<std::string> loads, discarded;
    std::map<std::string, bool> loaded;
    std::map<std::string, std::string> content;
    std::set<std::string> onScreen, pausedKeys;
    bool fullScreen = false;
    // Keys of the last full-screen show and its close; or the view's key and dismissal.
    std::vector<std::string> shownKeys;
    // Ends the latest show when a test calls it. Each new show overwrites it, so a test that needs
    // an earlier one has to copy it first.
    Close close;
    bool closeAtOnce = false;  // the bridge cannot start the show

    // A loader's ad arrives: the bridge marks the key loaded and raises its event.
    void Arrive(const std::string& key, const std::string& contentKey) {
        // The flag and content are set before the event, because the stream asks for them while it
        // places the ad.
        loaded[key] = true;
        content[key] = contentKey;
        HandleLoaded(key);
    }
    // Chooses the path by layout: a view takes one key, a split asks for up to 4 slots and a
    // single ad for 1. Both paths end in `present`, which records the keys and keeps the close.
    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override {
        auto present = [this](const std::vector<std::string>& keys, Close c) {
            shownKeys = keys;
            close = std::move(c);
            // Calls back before Show has returned, which is how a bridge that cannot start the
            // show behaves.
            if (closeAtOnce) close();
        };
        if (usage->IsViewNative()) {
            return ShowViewSlot(*usage, request, [&](const std::string& key, Close c) { present({key}, std::move(c)); });
        }
        return ShowFullscreenSlots(usage->nativeLayoutType == NativeLayoutType::FullscreenSplitAds ? 4 : 1, *usage,
                                   request, present);
    }

protected:
    bool BackendSupported() override { return true; }
    void SubscribeLoaded() override {}
    void Unsubscribe() override {}
    void LoadKey(const std::string& key, const std::string& id) override { loads.push_back(key + ":" + id); }
    // A key that was not set reads as false, so unknown keys count as not loaded.
    bool IsKeyLoaded(const std::string& key) override { return loaded[key]; }
    std::string ContentKey(const std::string& key) override { return content[key]; }
    void Discard(const std::string& key) override {
        discarded.push_back(key);
        loaded[key] = false;
    }
    void SetOnScreen(const std::string& key, bool on) override {
        if (on) onScreen.insert(key);
        else onScreen.erase(key);
    }
    bool IsOnScreen(const std::string& key) override { return onScreen.count(key) > 0; }
    void SetLoadPaused(const std::string& key, bool p) override {
        if (p) pausedKeys.insert(key);
        else pausedKeys.erase(key);
    }
    bool IsShowingFullScreen() override { return fullScreen; }
    // Takes the view down without running `close`, leaving any late dismissal for the test to
    // trigger.
    void HideViewKey(const std::string& key, bool) override { onScreen.erase(key); }
};

class NativeCacheStreamTest : public ::testing::Test {
protected:
    // The loader has to be in place before Reload, which reads the table through it. TearDown
    // removes it and reloads so that other tests do not see these numbers.
    void SetUp() override {
        UltilsFuntion::SetTextLoaderForTesting([](std::string_view) -> std::optional<std::string> { return kTable; });
        NativeCacheTable::Reload();
    }
    void TearDown() override {
        UltilsFuntion::SetTextLoaderForTesting(nullptr);
        NativeCacheTable::Reload();
    }
    // The request holds a reference to `closed`, so the counter must outlive every show that uses
    // the request.
    static std::shared_ptr<AdsShowRequest> Request(int& closed) {
        return std::make_shared<AdsShowRequest>("p", [&closed] { ++closed; }, nullptr, false);
    }
    AdsTestClock clock;
};

TEST_F(NativeCacheStreamTest, SlotsKeysRefreshPeriodAndLoadersByIdFollowTheEntries) {
    ScriptedStream s(3, {"id0", "id1"},
                     {Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::ForceShowClose, 20),
                      Entry(NativeLayoutType::FullscreenSplitAds, NativeScriptType::TwoStep, 45)});
    // The entries want 2 and 4 slots; the larger count wins and they are not added together.
    EXPECT_EQ(s.SlotCount(), 4);
    // Each slot has two keys, the second ending in _b, so a replacement can load while the slot's
    // current ad keeps its own key.
    EXPECT_EQ(s.allKeys(), (std::vector<std::string>{"Native_3_0", "Native_3_1", "Native_3_2", "Native_3_3", "Native_3_0_b",
                                                     "Native_3_1_b", "Native_3_2_b", "Native_3_3_b"}));
    // Of the periods 20 and 45 the longer one is used.
    EXPECT_FLOAT_EQ(s.refreshInterval(), 45.0f);
    EXPECT_FLOAT_EQ(ScriptedStream(0, {"x"}, {Entry(NativeLayoutType::Collapsible, NativeScriptType::None)}).refreshInterval(),
                    30.0f);
    s.StartLoad();
    // Loaders share the ids in rotation: with two ids, loaders 0 and 2 use id0, loaders 1 and 3
    // use id1.
    EXPECT_EQ(s.loads, (std::vector<std::string>{"Native_3_0:id0", "Native_3_1:id1", "Native_3_2:id0", "Native_3_3:id1"}));
    // The timer asks again for the keys still out.
    clock.Wait(45.5);
    clock.Frame();
    // Nothing has arrived, so all four loaders ask again: 4 + 4 requests.
    EXPECT_EQ(s.loads.size(), 8u);
}

TEST_F(NativeCacheStreamTest, ArrivalsFillTheSameContentThenEmptySlotsThenInTurnAndPauseWhenFull) {
    ScriptedStream s(0, {"id"}, {Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::DelayForceShowClose)});
    ASSERT_EQ(s.SlotCount(), 3);
    s.StartLoad();
    Engine::LogCapture log;
    s.Arrive("Native_0_0", "A");
    s.Arrive("Native_0_1", "A");  // the same content: replaces slot 0 while slots are empty
    EXPECT_TRUE(log.Contains("] ad moi -> o cache 0 (thay ad cu giong noi dung) - cache van thieu, load tiep"));
    // Slots 1 and 2 stay empty: an ad with content already cached replaces its twin, so that the
    // cache does not fill up with copies of one ad.
    EXPECT_EQ(s.SlotKeys(), (std::vector<std::string>{"Native_0_1", "", ""}));
    EXPECT_EQ(s.discarded, std::vector<std::string>{"Native_0_0"});
    // At the next tick loader 1 loads again (into the freed key) and loader 2 asks once more.
    s.loads.clear();
    clock.Wait(30.5);
    clock.Frame();
    EXPECT_EQ(s.loads, (std::vector<std::string>{"Native_0_0:id", "Native_0_2:id"}));
    s.Arrive("Native_0_2", "B");
    // Two of three slots are filled, so loading must go on; the pause comes with the third.
    EXPECT_FALSE(s.paused());
    s.Arrive("Native_0_0", "C");
    EXPECT_EQ(s.SlotKeys(), (std::vector<std::string>{"Native_0_1", "Native_0_2", "Native_0_0"}));
    EXPECT_TRUE(s.paused());
    EXPECT_TRUE(log.Contains("ca 3 luong load da co ad moi ma chua show -> pause load ngam"));
}

TEST_F(NativeCacheStreamTest, FullCacheReplacesInTurnAndAnotherStreamsKeyChangesNothing) {
    ScriptedStream s(0, {"id"}, {Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::DelayForceShowClose)});
    s.StartLoad();
    s.Arrive("Native_0_0", "A");
    s.Arrive("Native_0_1", "B");
    s.Arrive("Native_0_2", "C");
    ASSERT_TRUE(s.paused());
    // The key belongs to stream 9. A bridge event can reach several streams, and each has to
    // ignore keys that are not its own.
    s.Arrive("Native_9_0", "Z");
    EXPECT_EQ(s.SlotKeys(), (std::vector<std::string>{"Native_0_0", "Native_0_1", "Native_0_2"}));
    // A show ends: loading resumes and new ads replace slots 0, 1, 2 in turn.
    int closed = 0;
    ASSERT_TRUE(s.Show(Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::DelayForceShowClose).get(), Request(closed)));
    EXPECT_EQ(s.shownKeys, std::vector<std::string>{"Native_0_0"});
    // 3 slots with 2 keys each.
    EXPECT_EQ(s.pausedKeys.size(), 6u);  // every key load-paused during the show
    s.close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(s.pausedKeys.empty());
    EXPECT_FALSE(s.paused());
    std::vector<std::string> keys;
    for (const char* content : {"D", "E", "F"}) {
        // Each round passes the 30 s default period once, so one more load is requested for the
        // next ad.
        clock.Wait(30.5);
        clock.Frame();
        // Cuts the key out of the latest "key:id" record, since the free key differs from round to
        // round.
        const std::string key = s.loads.back().substr(0, s.loads.back().find(':'));
        s.Arrive(key, content);
        keys.push_back(key);
    }
    // D, E and F landed in slots 0, 1 and 2, so the stored keys match the order of arrival.
    EXPECT_EQ(s.SlotKeys(), keys);
}

TEST_F(NativeCacheStreamTest, PickingPrefersFreshAdsAndSplitsShrinkToWhatIsCached) {
    ScriptedStream s(0, {"id"}, {Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::DelayForceShowClose)});
    s.StartLoad();
    s.Arrive("Native_0_0", "A");
    s.Arrive("Native_0_1", "B");
    s.Arrive("Native_0_2", "C");
    int closed = 0;
    const auto single = Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::DelayForceShowClose);
    ASSERT_TRUE(s.Show(single.get(), Request(closed)));
    s.close();
    // Slot 0 has been shown, so the two fresh slots are picked ahead of it.
    EXPECT_EQ(s.PickSlots(2), (std::vector<int>{1, 2}));
    s.loaded["Native_0_2"] = false;
    // With slot 2 no longer loaded, one fresh slot is left, and the already shown slot 0 makes up
    // the number.
    EXPECT_EQ(s.PickSlots(2), (std::vector<int>{1, 0}));
    // A split asking for 4 with 2 showable: a split of 2 (fresh first); with 1: one ad.
    const auto split = Entry(NativeLayoutType::FullscreenSplitAds, NativeScriptType::TwoStep);
    ASSERT_TRUE(s.Show(split.get(), Request(closed)));
    EXPECT_EQ(s.shownKeys, (std::vector<std::string>{"Native_0_1", "Native_0_0"}));
    s.close();
    s.loaded["Native_0_1"] = false;
    ASSERT_TRUE(s.Show(split.get(), Request(closed)));
    EXPECT_EQ(s.shownKeys, std::vector<std::string>{"Native_0_0"});
    s.close();
    s.loaded["Native_0_0"] = false;
    EXPECT_FALSE(s.IsReady(split.get()));
    EXPECT_FALSE(s.Show(split.get(), Request(closed)));
    // Three shows closed: the single ad, the split of two and the split of one. The refused show
    // returned false without running the callback.
    EXPECT_EQ(closed, 3);
}

TEST_F(NativeCacheStreamTest, AdReplacedOnScreenIsDiscardedAtTheShowsEnd) {
    const auto single = Entry(NativeLayoutType::FullscreenSingleAds, NativeScriptType::ForceShowClose);
    ScriptedStream s(0, {"id"}, {single});
    ASSERT_EQ(s.SlotCount(), 2);
    s.StartLoad();
    s.Arrive("Native_0_0", "A");
    int closed = 0;
    ASSERT_TRUE(s.Show(single.get(), Request(closed)));
    // Loader 1's ad, of the same content, takes the slot whose ad is on screen.
    s.Arrive("Native_0_1", "A");
    EXPECT_EQ(s.SlotKeys(), (std::vector<std::string>{"Native_0_1", ""}));
    // The old ad has lost its slot but is still visible, so discarding it now would pull it from
    // under the player.
    EXPECT_TRUE(s.discarded.empty());
    s.close();
    EXPECT_EQ(s.discarded, std::vector<std::string>{"Native_0_0"});
    EXPECT_EQ(closed, 1);
}

TEST_F(NativeCacheStreamTest, ASecondViewHidesTheFirstWhoseLateDismissalClosesNothing) {
    ScriptedStream s(0, {"id"}, {Entry(NativeLayoutType::Collapsible, NativeScriptType::None)});
    s.StartLoad();
    s.Arrive("Native_0_0", "A");
    const auto collap = Entry(NativeLayoutType::Collapsible, NativeScriptType::None);
    int first = 0, second = 0;
    ASSERT_TRUE(s.Show(collap.get(), Request(first)));
    // Copied before the second show replaces `s.close`, so the first view's dismissal can arrive
    // late.
    const NativeCacheStream::Close firstDismissal = s.close;
    ASSERT_TRUE(s.Show(collap.get(), Request(second)));
    // The late dismissal must close neither request: the first view was hidden by the stream, and
    // the second is still on screen.
    firstDismissal();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    s.close();
    EXPECT_EQ(second, 1);
    // Hide takes the view down without closing its request.
    int third = 0;
    ASSERT_TRUE(s.Show(collap.get(), Request(third)));
    s.Hide();
    EXPECT_TRUE(s.onScreen.empty());
    EXPECT_EQ(third, 0);
}

TEST_F(NativeCacheStreamTest, ShowThatTheBridgeClosesAtOnceIsNoShow) {
    // Covers both paths of Show, full screen and view, since each has its own handling of a bridge
    // that closes at once.
    for (const auto layout : {NativeLayoutType::FullscreenSingleAds, NativeLayoutType::Collapsible}) {
        ScriptedStream s(0, {"id"}, {Entry(layout, NativeScriptType::DelayForceShowClose)});
        s.StartLoad();
        s.Arrive("Native_0_0", "A");
        s.closeAtOnce = true;
        int closed = 0;
        auto request = Request(closed);
        // The failed start is reported by the return value alone. The request stays open, so the
        // caller can offer it to another show.
        EXPECT_FALSE(s.Show(Entry(layout, NativeScriptType::DelayForceShowClose).get(), request));
        EXPECT_EQ(closed, 0);
        EXPECT_FALSE(request->closed);
        // The marks set for the show are undone; a key left on screen or paused would block its
        // later loads.
        EXPECT_TRUE(s.onScreen.empty());
        EXPECT_TRUE(s.pausedKeys.empty());
        // The ad still counts as fresh, and the stream can show again.
        EXPECT_EQ(s.PickSlots(1), std::vector<int>{0});
        s.closeAtOnce = false;
        // The same request works for a second attempt, which it could not if the failed one had
        // closed it.
        EXPECT_TRUE(s.Show(Entry(layout, NativeScriptType::DelayForceShowClose).get(), request));
    }
}

TEST_F(NativeCacheStreamTest, LostAdEmptiesItsSlotAndLoaderZeroLoads) {
    ScriptedStream s(0, {"id"}, {Entry(NativeLayoutType::Collapsible, NativeScriptType::None)});
    s.StartLoad();
    s.Arrive("Native_0_0", "A");
    // This layout has a single slot, so one ad fills the cache and pauses loading.
    ASSERT_TRUE(s.paused());
    s.loads.clear();
    s.HandleLost("Native_0_0");
    EXPECT_EQ(s.SlotKeys(), std::vector<std::string>{""});
    EXPECT_FALSE(s.paused());
    // The clock has not moved since the loss, so this load came from the event itself and not from
    // the refresh timer.
    EXPECT_EQ(s.loads, std::vector<std::string>{"Native_0_0:id"});
}

} // namespace
