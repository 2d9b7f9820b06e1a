#pragma once

#include <QObject>

// The notification window a message is for; one window per value.
class NotificationType : public QObject
{
    Q_OBJECT
public:
    enum Type {
        Lighting = 0,          // brightness toast of the lighting model
        Warning = 1,           // overheating warning
        UndetectedDevice = 2,  // undetected device
        Install = 3,           // lighting firmware outdated, or unsupported system
        Abnormal = 4,          // abnormal cooling
    };
    Q_ENUM(Type)
};
