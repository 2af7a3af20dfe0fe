#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Scene/Routine.h"
#include "Engine/Services/LocalNotificationService.h"
#include "MainGame/Scripts/Manager/NotificationType.h"
#include "MainGame/Scripts/Utils/RecordField.h"

class GameMgr;

// The daily reminders: read from the table "dataNotification" at start and scheduled once the
// user allows notifications.
class NotificationMgr {
public:
    struct ContentNotification {
        NotificationType type = NotificationType::NotiDaily1;
        std::string idChannel;
        int id = 0;
        std::string chanelName;
        std::string chanelDescription;
        std::string title;
        std::string subtitle;
        std::string content;
        bool isRepeat = false;
        int timeHours = 0;
        int timeMinutes = 0;
        int timeSeconds = 0;
        // Hours.
        float intervalTime = 0;
        std::string smallIcon;
        std::string largeIcon;

        static constexpr auto RecordFields() {
            using C = ContentNotification;
            return std::tuple{RecordField("type", &C::type),
                              RecordField("idChannel", &C::idChannel),
                              RecordField("id", &C::id),
                              RecordField("chanelName", &C::chanelName),
                              RecordField("chanelDescription", &C::chanelDescription),
                              RecordField("title", &C::title),
                              RecordField("subtitle", &C::subtitle),
                              RecordField("content", &C::content),
                              RecordField("isRepeat", &C::isRepeat),
                              RecordField("timeHours", &C::timeHours),
                              RecordField("timeMinutes", &C::timeMinutes),
                              RecordField("timeSeconds", &C::timeSeconds),
                              RecordField("intervalTime", &C::intervalTime),
                              RecordField("smallIcon", &C::smallIcon),
                              RecordField("largeIcon", &C::largeIcon)};
        }
    };

    static constexpr const char* Table = "dataNotification";

    // Reads the table, initialises the service and starts the permission routine on gameMgr
    // (when there is one).
    explicit NotificationMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;
    // In table order.
    std::vector<std::pair<NotificationType, ContentNotification>> dictNotifies;

    void LoadContentNotify();
    void LoadContentNotify(const std::string& text);
    void InitNotify();
    // Waits for the user's answer; schedules everything when allowed.
    Engine::Routine RequestNotificationAndroidPermission();
    void SendAllNotification();
    void SendNotify(NotificationType type);
    void SendAndroidNotification(NotificationType notifyType);
    void SendIOSNotification(NotificationType) {}
    Engine::Routine RequestPermissionIOS();

    const ContentNotification* Find(NotificationType type) const;
    // The next time of day h:m:s from now: today when it is still ahead, else tomorrow.
    static Engine::LocalDateTime NextFireTime(const Engine::LocalDateTime& now, int hours, int minutes, int seconds);
};
