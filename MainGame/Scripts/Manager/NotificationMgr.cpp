/*
 * Schedules the game's local reminders from a text table. Construction reads the rows, initializes
 * the notification service and starts a routine that waits for the player's permission; once
 * allowed, each stored row is sent. SendAndroidNotification turns one row into a channel and a
 * notification, and schedules, updates or replaces it according to what the service reports for
 * the row's id.
 */
#include "MainGame/Scripts/Manager/NotificationMgr.h"

#include <cmath>

#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/TableReader.h"

namespace {
constexpr std::string_view kOwner = "NotificationMgr";
} // namespace

NotificationMgr::NotificationMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    LoadContentNotify();
    InitNotify();
    // Comes last because the routine may send as soon as permission is settled, and sending needs
    // both the rows and the initialized service.
    if (gameMgr) gameMgr->StartCoroutine(RequestNotificationAndroidPermission());
}

void NotificationMgr::LoadContentNotify() { LoadContentNotify(UltilsFuntion::LoadTextFile(Table)); }

void NotificationMgr::LoadContentNotify(const std::string& text) {
    // Makes a reload replace the earlier rows instead of adding to them.
    dictNotifies.clear();
    const auto table = TableReader::Parse<ContentNotification>(kOwner, Table, text);
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        // The first row of a type wins. Later ones are reported with their place in the table,
        // taken from table.lines, which runs parallel to table.rows.
        if (Find(row.type)) {
            TableReader::Error(kOwner, TableReader::RowText(Table, table.lines[i]) + " skipped: " +
                                           std::string(EnumNames::ToString(row.type)) + " is listed twice");
            continue;
        }
        dictNotifies.emplace_back(row.type, row);
    }
    // Every type should have its row; the ones that do are still scheduled.
    for (const auto& e : EnumTable<NotificationType>::Entries()) {
        if (!Find(e.value)) {
            TableReader::Error(kOwner, "table \"" + std::string(Table) + "\" has no row of " + std::string(e.name));
        }
    }
    Engine::Debug::Log("NotificationMgr: " + std::to_string(dictNotifies.size()) + " notifications");
    if (const ContentNotification* first = Find(NotificationType::NotiDaily1)) {
        Engine::Debug::Log(fmt::format("NotificationMgr: NotiDaily1 \"{}\" at {:02d}:{:02d}:{:02d}, every {:g} h",
                                       first->title, first->timeHours, first->timeMinutes, first->timeSeconds,
                                       first->intervalTime));
    }
}

void NotificationMgr::InitNotify() { Engine::LocalNotificationService::Instance().Initialize(); }

Engine::Routine NotificationMgr::RequestNotificationAndroidPermission() {
    // The answer can take many frames, so the routine checks once per frame while it is pending.
    auto request = Engine::LocalNotificationService::Instance().RequestPermission();
    while (request->Status() == Engine::NotificationPermission::Pending) co_await Engine::WaitForNextFrame{};
    if (request->Status() == Engine::NotificationPermission::Allowed) SendAllNotification();
    else Engine::Debug::Log("NotificationMgr: notifications are not allowed");
}

Engine::Routine NotificationMgr::RequestPermissionIOS() { co_return; }

// Returns null for a type without a row. The pointer leads into dictNotifies, so it must not be
// kept across a call of LoadContentNotify.
const NotificationMgr::ContentNotification* NotificationMgr::Find(NotificationType type) const {
    for (const auto& [key, row] : dictNotifies) {
        if (key == type) return &row;
    }
    return nullptr;
}

void NotificationMgr::SendAllNotification() {
    for (const auto& [key, row] : dictNotifies) SendAndroidNotification(key);
}

void NotificationMgr::SendNotify(NotificationType type) { SendAndroidNotification(type); }

Engine::LocalDateTime NotificationMgr::NextFireTime(const Engine::LocalDateTime& now, int hours, int minutes,
                                                    int seconds) {
    Engine::LocalDateTime at = now;
    at.hour = hours;
    at.minute = minutes;
    at.second = seconds;
    // The whole time of day counts: a time earlier within the current hour is tomorrow's.
    if (at <= now) at = at.AddDays(1);
    return at;
}

void NotificationMgr::SendAndroidNotification(NotificationType notifyType) {
    const ContentNotification* row = Find(notifyType);
    if (!row) {
        Engine::Debug::LogError("NotificationMgr: no row of " + std::string(EnumNames::ToString(notifyType)));
        return;
    }
    // NextFireTime copies these numbers into the date unchecked, so values such as hour 24 must be
    // stopped here.
    if (row->timeHours < 0 || row->timeHours > 23 || row->timeMinutes < 0 || row->timeMinutes > 59 ||
        row->timeSeconds < 0 || row->timeSeconds > 59) {
        Engine::Debug::LogError("NotificationMgr: " + std::string(EnumNames::ToString(notifyType)) +
                                " has no valid time of day");
        return;
    }
    auto& service = Engine::LocalNotificationService::Instance();
    Engine::NotificationChannel channel;
    channel.id = row->idChannel;
    channel.name = row->chanelName;
    channel.description = row->chanelDescription;
    channel.importance = Engine::NotificationImportance::Default;
    channel.lockScreenVisibility = Engine::LockScreenVisibility::Public;
    // Registered before sending, because Android shows a notification only through a channel that
    // exists.
    service.RegisterChannel(channel);

    Engine::LocalNotification n;
    n.title = row->title;
    n.text = row->content;
    // The service settings can supply their own clock, which then replaces the system time when
    // the fire time is worked out.
    const Engine::LocalDateTime now =
        service.settings().clock ? service.settings().clock() : Engine::LocalDateTime::Now();
    n.fireTime = NextFireTime(now, row->timeHours, row->timeMinutes, row->timeSeconds);
    // The table gives hours and the service takes seconds: 24 becomes 86400. Zero or a negative
    // value gives 0, a reminder that does not repeat.
    n.repeatIntervalSeconds = row->intervalTime > 0 ? double(row->intervalTime) * 3600.0 : 0.0;
    // An empty cell leaves the notification's default icon in place.
    if (!row->smallIcon.empty()) n.smallIcon = row->smallIcon;
    if (!row->largeIcon.empty()) n.largeIcon = row->largeIcon;

    // The row's id is the key across game starts. Looking it up first lets a reminder that is
    // still waiting be updated in place rather than scheduled a second time.
    switch (service.CheckScheduledNotificationStatus(row->id)) {
    case Engine::NotificationStatus::Unavailable:
    case Engine::NotificationStatus::Unknown:
        service.SendNotification(n, row->idChannel, row->id);
        break;
    case Engine::NotificationStatus::Scheduled:
        service.UpdateScheduledNotification(row->id, n, row->idChannel);
        break;
    case Engine::NotificationStatus::Delivered:
        // Removes the delivered notification first, so that its id is free for the new schedule.
        service.CancelNotification(row->id);
        // A repeating reminder goes on; a one-off one waits for the next start.
        if (n.repeatIntervalSeconds > 0) service.SendNotification(n, row->idChannel, row->id);
        break;
    }
}
