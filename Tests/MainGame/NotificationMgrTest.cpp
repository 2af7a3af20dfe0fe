/*
 * Checks how NotificationMgr turns the dataNotification table into reminders held by
 * LocalNotificationService. A test inserts rows with Table, then Start sets the clock, initializes
 * the service, builds a manager and runs its permission coroutine; the checks then read the
 * service's entries. Table has to come before Start, because the manager reads its rows while it
 * is being constructed. A further Start in the same test plays a later launch of the app and finds
 * the schedule the earlier one left.
 */
#include <memory>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Services/LocalNotificationService.h"
#include "MainGame/Scripts/Manager/NotificationMgr.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::LocalDateTime;
using Engine::LocalNotificationService;
using Engine::NotificationPermission;
using Engine::NotificationStatus;

// Start builds the manager with make_unique, not as a component, so this empty behaviour is what
// its coroutine runs on.
class Host : public Engine::Behaviour {};

const char* kHeader =
    "type,idChannel,id,chanelName,chanelDescription,title,subtitle,content,isRepeat,timeHours,timeMinutes,"
    "timeSeconds,intervalTime,smallIcon,largeIcon\n";

class NotificationMgrTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Drops tables inserted by an earlier test, so a test that doesn't call Table gets the
        // game's own data.
        Engine::Resources::UnloadAll();
        LocalNotificationService::Instance().ResetForTesting();
        host = GameObject()->AddComponent<Host>();
    }
    void TearDown() override {
        LocalNotificationService::Instance().ResetForTesting();
        Engine::Resources::UnloadAll();
        WorldFixture::TearDown();
    }
    static Engine::GameObject* GameObject() { return Engine::GameObject::Create("host"); }
    static void Table(std::string rows) {
        Engine::Resources::Insert("dataNotification",
                                  std::make_shared<Engine::TextAsset>("dataNotification", kHeader + rows));
    }
    // A new start of the app at `now`: the service reads the kept schedule, the manager its table,
    // and the permission routine runs until the answer arrives.
    std::unique_ptr<NotificationMgr> Start(LocalDateTime now, NotificationPermission answer = NotificationPermission::Allowed) {
        clock = now;
        auto& service = LocalNotificationService::Instance();
        service.ResetForTesting();
        Engine::LocalNotificationSettings s;
        s.permissionAnswer = answer;
        s.permissionDelayPolls = 2;
        // Reads the member on each call, so assigning `clock` moves the service's time. The lambda
        // holds this fixture and must not be called once the fixture is gone.
        s.clock = [this] { return clock; };
        service.Initialize(s);
        auto mgr = std::make_unique<NotificationMgr>(nullptr);
        host->StartCoroutine(mgr->RequestNotificationAndroidPermission());
        // The answer takes two polls to arrive, so frames have to pass before anything is
        // scheduled; checks made without them would look too early.
        Run(0.5);
        return mgr;
    }
    // Null when the id isn't scheduled. The pointer leads into the service's own list, so fetch it
    // again after another Start.
    static const LocalNotificationService::Entry* Entry(int id) {
        for (const auto& e : LocalNotificationService::Instance().Scheduled()) {
            if (e.id == id) return &e;
        }
        return nullptr;
    }

    Host* host = nullptr;
    LocalDateTime clock;
};

TEST(NotificationFireTime, ComparesTheWholeTimeOfDay) {
    // The last evening of the year makes every roll to tomorrow carry into the month and year too.
    // Comparing hours alone would leave 20:00 on today's date, already past at 20:30.
    const LocalDateTime now{2026, 12, 31, 20, 30, 0};
    struct Case {
        int h, m, s;
        LocalDateTime expected;
    };
    const Case cases[] = {
        {20, 0, 0, {2027, 1, 1, 20, 0, 0}},    // earlier within the hour: tomorrow (across the year)
        {21, 0, 0, {2026, 12, 31, 21, 0, 0}},  // later: today
        {19, 0, 0, {2027, 1, 1, 19, 0, 0}},
        {20, 30, 0, {2027, 1, 1, 20, 30, 0}},  // now exactly: tomorrow
        {20, 30, 1, {2026, 12, 31, 20, 30, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationMgr::NextFireTime(now, c.h, c.m, c.s), c.expected) << c.h << ":" << c.m << ":" << c.s;
    }
    // 2028 is a leap year, so the day after 28 February is the 29th, not 1 March.
    EXPECT_EQ(NotificationMgr::NextFireTime({2028, 2, 28, 23, 0, 0}, 8, 0, 0), (LocalDateTime{2028, 2, 29, 8, 0, 0}));
}

TEST_F(NotificationMgrTest, AllowedPermissionSchedulesEveryRowAtItsNextTime) {
    Table("NotiDaily1,daily,11,Daily,Come back,Title one,,Text one,true,20,0,0,24,icon_s,\n"
          "NotiDaily2,daily,12,Daily,Come back,Title two,,Text two,true,21,0,0,24,,\n"
          "NotiDaily3,daily,13,Daily,Come back,Title three,,Text three,false,9,15,0,0,,\n");
    // At 20:30 the 20:00 row has passed and goes to 2 June, while the 21:00 row still fits on 1
    // June.
    auto mgr = Start({2026, 6, 1, 20, 30, 0});
    ASSERT_EQ(mgr->dictNotifies.size(), 3u);
    ASSERT_TRUE(Entry(11) && Entry(12) && Entry(13));
    EXPECT_EQ(Entry(11)->notification.fireTime, (LocalDateTime{2026, 6, 2, 20, 0, 0}));
    EXPECT_EQ(Entry(12)->notification.fireTime, (LocalDateTime{2026, 6, 1, 21, 0, 0}));
    // The table gives the interval in hours: 24 becomes 86400 seconds.
    EXPECT_EQ(Entry(11)->notification.repeatIntervalSeconds, 24 * 3600.0);
    EXPECT_EQ(Entry(11)->notification.title, "Title one");
    EXPECT_EQ(Entry(11)->notification.text, "Text one");
    EXPECT_EQ(Entry(11)->notification.smallIcon, "icon_s");
    EXPECT_EQ(Entry(11)->notification.largeIcon, "");
    EXPECT_EQ(Entry(11)->channelId, "daily");
    ASSERT_NE(LocalNotificationService::Instance().FindChannel("daily"), nullptr);
    EXPECT_EQ(LocalNotificationService::Instance().FindChannel("daily")->description, "Come back");

    // A second start while they are scheduled updates them: still one of each.
    mgr = Start({2026, 6, 1, 20, 45, 0});
    // At 20:45 nothing has fired yet, the earliest reminder being due at 21:00, so the same three
    // ids are sent again and must replace their entries.
    EXPECT_EQ(LocalNotificationService::Instance().Scheduled().size(), 3u);
}

TEST_F(NotificationMgrTest, RefusedPermissionSchedulesNothing) {
    Table("NotiDaily1,daily,11,Daily,,T,,X,true,20,0,0,24,,\n");
    // At 8:00 the 20:00 reminder is still ahead, so only the refusal can keep the schedule empty.
    auto mgr = Start({2026, 6, 1, 8, 0, 0}, NotificationPermission::Denied);
    EXPECT_TRUE(LocalNotificationService::Instance().Scheduled().empty());
}

TEST_F(NotificationMgrTest, DeliveredReminderIsScheduledAgainWhenItRepeats) {
    Table("NotiDaily1,daily,11,Daily,,Repeat,,X,true,9,0,0,24,,\n"
          "NotiDaily2,daily,12,Daily,,Once,,X,false,9,0,0,0,,\n"
          "NotiDaily3,daily,13,Daily,,Later,,X,true,23,0,0,24,,\n");
    // The returned manager is destroyed at once, as when the app closes; the reminders stay with
    // the service.
    Start({2026, 6, 1, 8, 0, 0});
    // The next morning both fired while the app was closed.
    auto mgr = Start({2026, 6, 2, 10, 0, 0});
    ASSERT_NE(Entry(11), nullptr);
    EXPECT_FALSE(Entry(11)->delivered);
    EXPECT_EQ(Entry(11)->notification.fireTime, (LocalDateTime{2026, 6, 3, 9, 0, 0}));
    EXPECT_EQ(Entry(12), nullptr) << "a one-off delivered reminder is cancelled for this run";
    ASSERT_NE(Entry(13), nullptr);
    // Its 23:00 on 1 June has passed as well, but at 10:00 the next 23:00 is still to come the
    // same day.
    EXPECT_EQ(Entry(13)->notification.fireTime, (LocalDateTime{2026, 6, 2, 23, 0, 0}));
    // Cancelled: the start after that sends it again.
    Start({2026, 6, 2, 11, 0, 0});
    ASSERT_NE(Entry(12), nullptr);
    EXPECT_EQ(Entry(12)->notification.fireTime, (LocalDateTime{2026, 6, 3, 9, 0, 0}));
}

TEST_F(NotificationMgrTest, MissingAndRepeatedRowsAreReportedAndTheRestIsScheduled) {
    Table("NotiDaily2,daily,12,Daily,,Two,,X,true,21,0,0,24,,\n"
          "NotiDaily2,daily,99,Daily,,Dup,,X,true,21,0,0,24,,\n"
          "NotiDaily4,daily,14,Daily,,Four,,X,true,21,0,0,24,,\n"
          "NotiDaily3,daily,13,Daily,,Three,,X,true,25,0,0,24,,\n");
    // Set up before Start so that it catches what the manager reports both while reading the table
    // and while scheduling.
    Engine::LogCapture log;
    auto mgr = Start({2026, 6, 1, 8, 0, 0});
    EXPECT_TRUE(log.Contains("table \"dataNotification\", row at line 3 skipped: NotiDaily2 is listed twice"));
    EXPECT_TRUE(log.Contains("table \"dataNotification\", row at line 4 skipped"));
    EXPECT_TRUE(log.Contains("has no row of NotiDaily1"));
    EXPECT_TRUE(log.Contains("NotiDaily3 has no valid time of day"));
    ASSERT_NE(Entry(12), nullptr);
    // The first of two rows with the same type wins: id 12 stays and the later row's id 99 is
    // never scheduled.
    EXPECT_EQ(Entry(12)->notification.title, "Two");
    EXPECT_EQ(Entry(99), nullptr);
    // Hour 25 is outside the day, so this row is reported and left out without stopping the
    // others.
    EXPECT_EQ(Entry(13), nullptr);

    Engine::Resources::UnloadAll();
    // An inserted empty table stands in the way of the game's own one, which would otherwise be
    // found after the unload.
    Engine::Resources::Insert("dataNotification", std::make_shared<Engine::TextAsset>("dataNotification", ""));
    log.Clear();
    NotificationMgr empty(nullptr);
    EXPECT_TRUE(empty.dictNotifies.empty());
    EXPECT_TRUE(log.Contains("table \"dataNotification\" is missing or empty"));
}

TEST_F(NotificationMgrTest, ShippedTableHasEveryTypeAndLoadsCleanly) {
    Engine::LogCapture log;
    auto mgr = Start({2026, 6, 1, 8, 0, 0});
    EXPECT_EQ(mgr->dictNotifies.size(), 3u);
    // The size alone wouldn't show a surplus row: a repeated type is skipped with a message and
    // still leaves three entries.
    EXPECT_EQ(log.Count("NotificationMgr: table"), 0);
    EXPECT_EQ(LocalNotificationService::Instance().Scheduled().size(), 3u);
}

} // namespace
