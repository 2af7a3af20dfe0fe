/*
 * Checks the calendar arithmetic of local times and drives a notification service whose clock,
 * store path and permission answer come from settings. The fixture gives each test its own
 * temporary folder. Start resets the shared service and initialises it again on the same store
 * file, so a second call acts as the next run of the app. Assigning now_ moves time, and a Start
 * or a Poll then lets the service notice what has come due, which the tests read back through
 * statuses and captured log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Engine/Core/Debug.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Services/LocalNotificationService.h"

namespace {

using Engine::LocalDateTime;
using Engine::LocalNotification;
using Engine::LocalNotificationService;
using Engine::NotificationPermission;
using Engine::NotificationStatus;

class LocalNotificationServiceTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing XXXXXX in place, so the template must be a mutable
        // string; afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "h14-notify-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Start({2026, 3, 1, 8, 0, 0});
    }
    // The service is a singleton that outlives the fixture while its clock captures this object,
    // so it is reset before the fixture goes.
    void TearDown() override {
        LocalNotificationService::Instance().ResetForTesting();
        std::filesystem::remove_all(dir_);
    }
    // A new process at `now`, reading the kept schedule.
    void Start(LocalDateTime now, NotificationPermission answer = NotificationPermission::Allowed) {
        now_ = now;
        auto& s = Svc();
        s.ResetForTesting();
        Engine::LocalNotificationSettings settings;
        settings.storePath = dir_ + "/notifications.json";
        // The clock reads now_ at each call, so a test can move time without initialising again.
        settings.clock = [this] { return now_; };
        settings.permissionAnswer = answer;
        settings.permissionDelayPolls = 2;
        s.Initialize(settings);
    }
    static LocalNotificationService& Svc() { return LocalNotificationService::Instance(); }
    // repeatHours of 24 becomes 86400 seconds; the default 0 is used for a notification that fires
    // once.
    static LocalNotification At(LocalDateTime t, double repeatHours = 0) {
        LocalNotification n;
        n.title = "Come back";
        n.text = "The sand is waiting";
        n.fireTime = t;
        n.repeatIntervalSeconds = repeatHours * 3600;
        return n;
    }
    std::string dir_;
    LocalDateTime now_;
};

TEST(LocalDateTime, CalendarArithmeticAndText) {
    EXPECT_EQ((LocalDateTime{2024, 2, 28, 12, 0, 0}).AddDays(1), (LocalDateTime{2024, 2, 29, 12, 0, 0}));
    EXPECT_EQ((LocalDateTime{2023, 12, 31, 23, 59, 59}).AddSeconds(1), (LocalDateTime{2024, 1, 1, 0, 0, 0}));
    // One second before 1970-01-01T00:00:00 has to borrow through every field, back to the
    // previous year.
    EXPECT_EQ(LocalDateTime::FromSeconds(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
    LocalDateTime t;
    ASSERT_TRUE(LocalDateTime::Parse("2026-07-04T09:05:00", t));
    EXPECT_EQ(t.ToString(), "2026-07-04T09:05:00");
    // In turn: a space for the T, month 13, trailing text after a valid time, empty text, and no
    // date at all.
    for (const char* bad : {"2026-07-04 09:05:00", "2026-13-04T09:05:00", "2026-07-04T09:05:00Z", "", "x"}) {
        EXPECT_FALSE(LocalDateTime::Parse(bad, t)) << bad;
    }
}

TEST_F(LocalNotificationServiceTest, PermissionIsPendingUntilAnsweredByPolls) {
    auto request = Svc().RequestPermission();
    EXPECT_EQ(request->Status(), NotificationPermission::Pending);
    // With permissionDelayPolls at 2 the first poll leaves the request pending and the second
    // settles it.
    Svc().Poll();
    EXPECT_EQ(request->Status(), NotificationPermission::Pending);
    Svc().Poll();
    EXPECT_EQ(request->Status(), NotificationPermission::Allowed);
    Start(now_, NotificationPermission::Denied);
    request = Svc().RequestPermission();
    Svc().Poll();
    Svc().Poll();
    EXPECT_EQ(request->Status(), NotificationPermission::Denied);
}

TEST_F(LocalNotificationServiceTest, StatusFollowsTheScheduleAcrossRuns) {
    Engine::LogCapture log;
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(7), NotificationStatus::Unknown);
    Svc().SendNotification(At({2026, 3, 1, 9, 0, 0}, 24), "daily", 7);
    Svc().SendNotification(At({2026, 3, 1, 10, 0, 0}), "daily", 8);
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(7), NotificationStatus::Scheduled);
    EXPECT_TRUE(log.Contains("scheduled 7 \"Come back\" at 2026-03-01T09:00:00"));

    // The app closes; at 09:30 the first has been delivered, the second not yet.
    Start({2026, 3, 1, 9, 30, 0});
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(7), NotificationStatus::Delivered);
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(8), NotificationStatus::Scheduled);
    EXPECT_TRUE(log.Contains("delivered 7 \"Come back\": The sand is waiting"));
    // 09:00 plus 24 hours gives 09:00 on 2 March; the delivered repeat stays in the list with its
    // next time.
    EXPECT_EQ(Svc().Scheduled()[0].notification.fireTime, (LocalDateTime{2026, 3, 2, 9, 0, 0})) << "the repeat goes on";

    // While the app runs, a due one is delivered by the per-frame poll.
    now_ = {2026, 3, 1, 10, 0, 0};
    // The clock stands exactly on the fire time, so due includes equality.
    Svc().Poll();
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(8), NotificationStatus::Delivered);

    Svc().UpdateScheduledNotification(8, At({2026, 3, 2, 10, 0, 0}), "daily");
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(8), NotificationStatus::Scheduled);
    EXPECT_EQ(Svc().Scheduled().size(), 2u) << "an update replaces";
    EXPECT_TRUE(log.Contains("updated 8 \"Come back\" at 2026-03-02T10:00:00"));
    // The second cancel finds no such id and must do no harm.
    Svc().CancelNotification(8);
    Svc().CancelNotification(8);
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(8), NotificationStatus::Unknown);
    // Only the repeating 7 is read back, which proves the cancellation reached the store file.
    Start(now_);
    EXPECT_EQ(Svc().Scheduled().size(), 1u);
}

TEST_F(LocalNotificationServiceTest, UnavailableServiceAndCorruptScheduleDoNotStopTheGame) {
    Engine::LogCapture log;
    // SetUp has already initialised the service, so the broken text is seen only by the Start that
    // follows.
    ASSERT_TRUE(Engine::FileIO::WriteText(dir_ + "/notifications.json", "{not json"));
    Start(now_);
    EXPECT_TRUE(Svc().Scheduled().empty());
    EXPECT_TRUE(log.Contains("unreadable"));

    Svc().ResetForTesting();
    Engine::LocalNotificationSettings off;
    off.available = false;
    off.storePath = dir_ + "/notifications.json";
    Svc().Initialize(off);
    // Unavailable takes precedence over Unknown, although id 1 was never scheduled.
    EXPECT_EQ(Svc().CheckScheduledNotificationStatus(1), NotificationStatus::Unavailable);
    Svc().SendNotification(At({2026, 3, 1, 9, 0, 0}), "daily", 1);
    EXPECT_TRUE(Svc().Scheduled().empty());
}

} // namespace
