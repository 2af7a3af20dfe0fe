#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A local (wall-clock) date and time, without a time zone.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    static LocalDateTime Now();
    // Seconds since 1970-01-01 00:00:00 of the same calendar (for ordering and adding).
    int64_t ToSeconds() const;
    static LocalDateTime FromSeconds(int64_t seconds);
    LocalDateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
    LocalDateTime AddDays(int days) const { return AddSeconds(int64_t(days) * 86400); }
    // "YYYY-MM-DDTHH:MM:SS"; Parse gives false for any other text.
    std::string ToString() const;
    static bool Parse(const std::string& text, LocalDateTime& out);
    auto operator<=>(const LocalDateTime&) const = default;
};

enum class NotificationImportance { None, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };
enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };
enum class NotificationPermission { Pending, Allowed, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
};

struct LocalNotification {
    std::string title;
    std::string text;
    LocalDateTime fireTime;
    // 0: once.
    double repeatIntervalSeconds = 0;
    // Empty: the service's default icons.
    std::string smallIcon;
    std::string largeIcon;
};

// The user's answer to a permission request: pending until the service is polled.
class NotificationPermissionRequest {
public:
    NotificationPermission Status() const { return status_; }

private:
    friend class LocalNotificationService;
    NotificationPermission status_ = NotificationPermission::Pending;
    int framesLeft_ = 0;
};

struct LocalNotificationSettings {
    // How the user answers permission requests, and after how many polls.
    NotificationPermission permissionAnswer = NotificationPermission::Allowed;
    int permissionDelayPolls = 1;
    // False stands for a device without the service: every status reads Unavailable.
    bool available = true;
    // Where the schedule is kept; empty: "<data folder>/notifications.json".
    std::string storePath;
    // The local clock; empty: the system's.
    std::function<LocalDateTime()> clock;
};

// The desktop stand-in for the platform's local notifications: channels, notifications
// scheduled at a local time with an optional repeat, their status, cancel and a permission
// request. The schedule is kept in a file of the data folder, so that it outlives the run as a
// phone's scheduler would; a notification whose time comes is delivered as a log line (and a
// repeating one moves on to its next time, staying Delivered until it is updated or cancelled).
class LocalNotificationService {
public:
    struct Entry {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
        bool delivered = false;
    };

    static LocalNotificationService& Instance();

    // Reads the kept schedule (once; again after ResetForTesting).
    void Initialize(LocalNotificationSettings settings = {});
    bool isInitialized() const { return initialized_; }
    const LocalNotificationSettings& settings() const { return settings_; }

    void RegisterChannel(const NotificationChannel& channel);
    const NotificationChannel* FindChannel(const std::string& id) const;
    std::shared_ptr<NotificationPermissionRequest> RequestPermission();

    NotificationStatus CheckScheduledNotificationStatus(int id);
    // A notification of that id already kept is replaced.
    void SendNotification(const LocalNotification& notification, const std::string& channelId, int id);
    void UpdateScheduledNotification(int id, const LocalNotification& notification, const std::string& channelId);
    void CancelNotification(int id);
    const std::vector<Entry>& Scheduled() const { return entries_; }

    // Answers permission requests and delivers what is due; once per frame.
    void Poll();
    // Forgets everything in memory (a new process); the file stays.
    void ResetForTesting();

private:
    LocalDateTime Now() const;
    void Put(const LocalNotification& notification, const std::string& channelId, int id, const char* verb);
    void DeliverDue();
    void Load();
    void Save() const;
    std::string StorePath() const;
    Entry* Find(int id);

    bool initialized_ = false;
    LocalNotificationSettings settings_;
    std::vector<NotificationChannel> channels_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<NotificationPermissionRequest>> requests_;
};

} // namespace Engine
