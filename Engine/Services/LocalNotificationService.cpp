/*
 * Keeps a list of notifications with fire times, delivers those that are due by logging them, and
 * stores the list as JSON so it outlasts a restart. Initialize loads the file and hooks Poll to
 * the runtime's service poll; Put, Poll and status checks go through DeliverDue, which compares
 * times with the clock and moves repeating ones on. Times are plain local dates turned into
 * seconds by calendar arithmetic, without time zones. Sending and updating need Initialize first;
 * before it they are dropped with a warning.
 */
#include "Engine/Services/LocalNotificationService.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Runtime/Runtime.h"

namespace Engine {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day falls last and
    // does not shift the other months.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399: year -1 gives era -1
    // and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make 400 years, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. 2024-03-01
    // has era 5, yoe 24, doy 0 and doe 8766, so 730485 + 8766 - 719468 = 19783.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. For the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// C++ division rounds toward zero; this rounds down. FloorDiv(-1, 86400) is -1, so one second
// before the epoch becomes 23:59:59 of the previous day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

LocalDateTime LocalDateTime::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int64_t LocalDateTime::ToSeconds() const {
    // Seconds of the local wall clock, without zone or daylight saving; comparable with other
    // LocalDateTime values, not with std::time.
    return DaysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t s) {
    const int64_t days = FloorDiv(s, 86400);
    int64_t rest = s - days * 86400;
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = int(rest / 3600);
    rest %= 3600;
    t.minute = int(rest / 60);
    t.second = int(rest % 60);
    return t;
}

std::string LocalDateTime::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool LocalDateTime::Parse(const std::string& text, LocalDateTime& out) {
    LocalDateTime t;
    char sep = 0;
    int used = 0;
    // %n is not counted in the result, hence 7. It gives the characters read, so trailing text
    // fails: "2024-03-01T09:05:00Z" reads 19 of 20.
    if (std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d%n", &t.year, &t.month, &t.day, &sep, &t.hour, &t.minute,
                    &t.second, &used) != 7 ||
        sep != 'T' || size_t(used) != text.size()) {
        return false;
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59) {
        return false;
    }
    out = t;
    return true;
}

LocalNotificationService& LocalNotificationService::Instance() {
    static LocalNotificationService service;
    return service;
}

void LocalNotificationService::Initialize(LocalNotificationSettings settings) {
    if (initialized_) return;
    settings_ = std::move(settings);
    initialized_ = true;
    // Outlives ResetForTesting: a second hook would run Poll twice per service poll and make
    // permission delays half as long.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Runtime::Get().onServicePoll.Add([] { Instance().Poll(); });
    }
    // Needs settings_ in place for the store path, and runs before DeliverDue so that what fell
    // due while nothing ran is delivered now.
    Load();
    DeliverDue();
}

void LocalNotificationService::ResetForTesting() {
    initialized_ = false;
    settings_ = {};
    channels_.clear();
    entries_.clear();
    requests_.clear();
}

LocalDateTime LocalNotificationService::Now() const { return settings_.clock ? settings_.clock() : LocalDateTime::Now(); }

std::string LocalNotificationService::StorePath() const {
    return settings_.storePath.empty() ? DataPath::Combine("notifications.json") : settings_.storePath;
}

// The pointer goes stale once entries_ grows or shrinks.
LocalNotificationService::Entry* LocalNotificationService::Find(int id) {
    for (auto& e : entries_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    for (auto& c : channels_) {
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    }
    channels_.push_back(channel);
}

const NotificationChannel* LocalNotificationService::FindChannel(const std::string& id) const {
    for (const auto& c : channels_) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

std::shared_ptr<NotificationPermissionRequest> LocalNotificationService::RequestPermission() {
    auto request = std::make_shared<NotificationPermissionRequest>();
    request->framesLeft_ = settings_.permissionDelayPolls;
    // A delay of 0 is answered at once; with 3 the third Poll answers. requests_ shares the object
    // with the caller, who sees the status change.
    if (request->framesLeft_ <= 0) request->status_ = settings_.permissionAnswer;
    else requests_.push_back(request);
    return request;
}

NotificationStatus LocalNotificationService::CheckScheduledNotificationStatus(int id) {
    if (!initialized_ || !settings_.available) return NotificationStatus::Unavailable;
    // Brings the list up to the clock first, so the answer does not depend on when Poll last ran.
    // A repeating notification stays Delivered after its first firing, although its next time lies
    // ahead.
    DeliverDue();
    const Entry* e = Find(id);
    if (!e) return NotificationStatus::Unknown;
    return e->delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

void LocalNotificationService::SendNotification(const LocalNotification& notification, const std::string& channelId,
                                                int id) {
    Put(notification, channelId, id, "scheduled");
}

void LocalNotificationService::UpdateScheduledNotification(int id, const LocalNotification& notification,
                                                           const std::string& channelId) {
    Put(notification, channelId, id, "updated");
}

void LocalNotificationService::Put(const LocalNotification& notification, const std::string& channelId, int id,
                                   const char* verb) {
    if (!initialized_ || !settings_.available) {
        Debug::LogWarning("Notifications: the service is unavailable; notification " + std::to_string(id) + " dropped");
        return;
    }
    // An unknown channel only warns; the notification is still kept.
    if (!FindChannel(channelId)) Debug::LogWarning("Notifications: unknown channel \"" + channelId + "\"");
    Entry entry{id, channelId, notification, false};
    // Replacing an entry clears delivered, so an update can fire again; updating an id not in the
    // list adds it.
    if (Entry* e = Find(id)) *e = std::move(entry);
    else entries_.push_back(std::move(entry));
    Debug::Log(fmt::format("Notifications: {} {} \"{}\" at {}", verb, id, notification.title,
                           notification.fireTime.ToString()) +
               (notification.repeatIntervalSeconds > 0
                    ? fmt::format(", every {:g} h", notification.repeatIntervalSeconds / 3600.0)
                    : std::string()));
    DeliverDue();
    // Needed even after DeliverDue, which writes only when something was due.
    Save();
}

void LocalNotificationService::CancelNotification(int id) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            Debug::Log("Notifications: cancelled " + std::to_string(id));
            Save();
            return;
        }
    }
}

void LocalNotificationService::Poll() {
    for (size_t i = 0; i < requests_.size();) {
        auto& r = requests_[i];
        if (--r->framesLeft_ <= 0) {
            r->status_ = settings_.permissionAnswer;
            // The next request moves into slot i, so i stays.
            requests_.erase(requests_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    if (initialized_) DeliverDue();
}

void LocalNotificationService::DeliverDue() {
    if (entries_.empty()) return;
    const int64_t now = Now().ToSeconds();
    bool changed = false;
    for (auto& e : entries_) {
        LocalNotification& n = e.notification;
        if (n.fireTime.ToSeconds() > now) continue;
        if (!e.delivered) {
            Debug::Log("Notifications: delivered " + std::to_string(e.id) + " \"" + n.title + "\": " + n.text);
            e.delivered = true;
            changed = true;
        }
        // Also keeps step from being 0: an interval of 0.4 s would round to 0 and be divided by.
        // Intervals under a second fire once.
        if (n.repeatIntervalSeconds >= 1) {
            // Skip the times that passed while nothing ran.
            const auto step = int64_t(std::llround(n.repeatIntervalSeconds));
            const int64_t behind = now - n.fireTime.ToSeconds();
            // Lands on the first repeat later than now. With fire time 100, step 60 and now 250,
            // behind is 150, 150 / 60 + 1 = 3, and the next time is 280.
            n.fireTime = n.fireTime.AddSeconds((behind / step + 1) * step);
            changed = true;
        }
    }
    if (changed) Save();
}

void LocalNotificationService::Save() const {
    nlohmann::ordered_json doc;
    doc["channels"] = nlohmann::ordered_json::array();
    for (const auto& c : channels_) {
        doc["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    }
    doc["notifications"] = nlohmann::ordered_json::array();
    for (const auto& e : entries_) {
        const auto& n = e.notification;
        doc["notifications"].push_back({{"id", e.id},
                                        {"channel", e.channelId},
                                        {"title", n.title},
                                        {"text", n.text},
                                        {"fireTime", n.fireTime.ToString()},
                                        {"repeatSeconds", n.repeatIntervalSeconds},
                                        {"smallIcon", n.smallIcon},
                                        {"largeIcon", n.largeIcon},
                                        {"delivered", e.delivered}});
    }
    // A failed write is only logged; the list in memory stays and the next Save writes it whole.
    if (FileStatus s = FileIO::WriteText(StorePath(), doc.dump(2)); !s) {
        Debug::LogError("Notifications: cannot keep the schedule: " + s.error);
    }
}

void LocalNotificationService::Load() {
    const std::string path = StorePath();
    if (!FileIO::Exists(path)) return;
    std::string text;
    if (FileStatus s = FileIO::ReadText(path, text); !s) {
        Debug::LogError("Notifications: cannot read the schedule: " + s.error);
        return;
    }
    try {
        const auto doc = nlohmann::json::parse(text);
        for (const auto& c : doc.value("channels", nlohmann::json::array())) {
            NotificationChannel ch;
            // at() throws when id is missing, and the catch below then drops the whole schedule;
            // value() fills in a default for a missing key.
            ch.id = c.at("id").get<std::string>();
            ch.name = c.value("name", "");
            ch.description = c.value("description", "");
            RegisterChannel(ch);
        }
        for (const auto& j : doc.value("notifications", nlohmann::json::array())) {
            Entry e;
            e.id = j.at("id").get<int>();
            e.channelId = j.value("channel", "");
            e.notification.title = j.value("title", "");
            e.notification.text = j.value("text", "");
            if (!LocalDateTime::Parse(j.at("fireTime").get<std::string>(), e.notification.fireTime)) {
                Debug::LogError("Notifications: notification " + std::to_string(e.id) + " has a bad time; dropped");
                continue;
            }
            e.notification.repeatIntervalSeconds = j.value("repeatSeconds", 0.0);
            e.notification.smallIcon = j.value("smallIcon", "");
            e.notification.largeIcon = j.value("largeIcon", "");
            e.delivered = j.value("delivered", false);
            entries_.push_back(std::move(e));
        }
    } catch (const std::exception& ex) {
        Debug::LogError("Notifications: the kept schedule " + path + " is unreadable (" + ex.what() + "); starting empty");
        // Drops entries read before the failure, so no partial schedule is used. Channels already
        // registered stay.
        entries_.clear();
    }
}

} // namespace Engine
