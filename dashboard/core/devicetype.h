#pragma once

#include <QObject>

// The kind of device a detection or temperature signal is about.
class DeviceType : public QObject
{
    Q_OBJECT
public:
    enum Type {
        CpuCooler = 0,  // the cooler model of type 0
        GpuCooler = 1,  // the cooler model of type 1
        Lighting = 2,   // the lighting controller
    };
    Q_ENUM(Type)
};
