#pragma once

#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <QtGlobal>

// Temperature thresholds of one cooling side, in degrees Celsius.
struct Thresholds {
    int overheat;
    int hot;
    int warm;
};

// The values a fan curve point may take: the temperatures and speeds of the curve
// editor's graph, the one-byte fields of the controller for the two opaque parameters,
// and the closest two points may come in temperature.
struct CurveLimits {
    int maxTemperature;
    int maxRpm;
    int maxParameter;
    int minPointSpacing;
};

// What one kind of Pellix machine is, for the dashboard: one row per platform code of
// the table in machineprofile.cpp, the unsupported and the not yet identified machine
// included. Plain constant data, read from any thread.
struct MachineProfile {
    // The device managers of the platform manager.
    enum Manager {
        CpuCoolerManager = 0x1,
        GpuCoolerManager = 0x2,
        LumiskManager = 0x4,
        LowEndManager = 0x8,
    };
    Q_DECLARE_FLAGS(Managers, Manager)

    // One thing the platform manager has a device manager do.
    enum class Step {
        // Start: the manager that feeds both cooler models (or the GPU one) sets their
        // thresholds, on the interface thread.
        ApplyLumiskThresholds,
        ApplyLowEndThresholds,
        // Device initialisation, each after a pause.
        ReadHardwareMode,
        InitCpuCooler,
        InitGpuCooler,
        // The one-second cooler scan.
        ReadLumiskServiceData,
        ReadLowEndServiceData,
        PollCpuCooler,
        PollGpuCooler,
        DecodeCpuCooler,
        DecodeGpuCooler,
        // The watchdog: what a device that came back needs again, when it asks for it.
        RereadPendingHardwareMode,
        ReinitPendingCpuCooler,
        ReinitPendingGpuCooler,
    };
    using Steps = QVector<Step>;

    // One cooling side: its default thresholds (the user's settings may replace them),
    // how many fans it has and whether the screen lists them one by one or shows only
    // their average.
    struct Side {
        Thresholds thresholds;
        int fans;
        bool fanList;
    };

    int code;
    const char *name;
    // One central cooling controller: the "isVelmora" of the user interface.
    bool centralController;
    // Once identified, on the interface thread.
    Steps startSteps;
    // Each device initialisation, after the lighting controller's, a pause before each.
    Steps initSteps;
    // Every second, on the cooler scan thread.
    Steps scanSteps;
    // Every watchdog pass that finds no sleep behind it.
    Steps watchdogSteps;
    Side cpu;
    Side gpu;
    // The lighting controller's brightness level runs from 0 to this.
    int brightnessScale;
    CurveLimits curveLimits;
    // Fan curve commit: bit i drives fan index i, bit 7 is always set.
    quint8 commitFanMask;
    // The first fan index the machine drives, the fan the curve editor opens on; every
    // fan index below it is sent the neutral curve.
    int firstDrivenFan;
    // The curve editor's layout: the compact case (three fans, a picture of its own) or
    // the full one, and the editor's names of the fans.
    bool compactFanLayout;
    QStringList fanCurveLabels;
    // The service's sensor datagrams reach the dashboard: the link's receiver runs.
    bool serviceLink;

    // The device managers the steps use.
    Managers managers() const;
    // The facts the user interface lays out by.
    QVariantMap toVariantMap() const;

    // The row of a platform code; a code this dashboard does not know reads as not
    // identified.
    static const MachineProfile &forCode(int code);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MachineProfile::Managers)

// The lighting controller's brightness scale, the same on every machine.
constexpr int kBrightnessScale = 255;
// The fan curve limits of the central cooling controller and its editor.
constexpr CurveLimits kCurveLimits = {100, 2100, 255, 3};
