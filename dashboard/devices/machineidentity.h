#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVersionNumber>

#include <functional>

// What tells the Pellix machines and their controllers apart: the controllers' ids and
// interfaces, the lighting controller's variant and firmware, and the platform code
// that follows from which controllers answer and which graphics card is installed.
//
// Plain logic: the probes and the PowerShell queries are handed in, so it runs on any
// thread and tests drive it without a device.
class MachineIdentity
{
public:
    // Platform codes, kept in the settings under "SystemValue".
    enum PlatformCode {
        NotIdentified = 0,
        Quenby = 1,
        QuenbyLite = 2,
        Velmora = 3,
        VelmoraLite = 4,
        Unsupported = 5,
    };

    static const QString kVendor;
    static const QString kCpuCoolerPid;
    static const QString kGpuCoolerPid;
    static const QString kVelmoraPid;
    static const QString kLightingPidA;
    static const QString kLightingPidB;
    // Usage pages of the command interfaces; the Velmora controller is opened by vendor
    // and product alone.
    static const QByteArray kCoolerSelector;
    static const QByteArray kLightingSelector;
    static constexpr qint32 kReportLength = 64;
    static const QByteArray kLightingFirmwareCommand;

    static const QString kUnsupportedSystemMessage;

    // "7C3A/" and the product id.
    static QByteArray deviceText(const QString &productId);

    // What the machine answered, asked in the order the identification needs it.
    struct Probes {
        std::function<bool()> velmoraAnswers;
        std::function<bool()> cpuCoolerAnswers;
        std::function<bool()> gpuCoolerAnswers;
        // Runs one PowerShell query (its argument list) and returns its output.
        std::function<QString(const QStringList &arguments)> powerShell;
        bool debugger = false;
    };
    struct Detection {
        int code = NotIdentified;
        // The entry of the devices list.
        QString deviceName;
        QString deviceId;
        bool velmora = false;
        // Custom fan curves are offered (never withdrawn here).
        bool fanCurve = false;
        // The graphics card is none of the recognised ones.
        bool otherGpus = false;
    };
    static Detection detectPlatform(const Probes &probes);

    // The lighting variant that answers ask(productId) first, 0D18 before 0D28, with
    // its answer; an empty product id when neither answers.
    struct LightingAnswer {
        QString productId;
        QString reply;
    };
    static LightingAnswer probeLightingVariant(const std::function<QString(const QString &productId)> &ask);
    // The variant a command falls back to when the stored one is silent.
    static QString otherLightingVariant(const QString &storedProductId);

    // The version in the firmware report of a reply to "0x01,0x86": the characters of
    // report bytes 38 to 44 without the "V", read as a version number. Null when no
    // firmware report answers or its characters are not a version.
    static QVersionNumber lightingFirmwareVersion(const QString &reply);
    // Whether the firmware of that lighting variant needs no update.
    static bool isLightingFirmwareCurrent(const QString &productId, const QVersionNumber &version);
    // Where the firmware update of a lighting variant is downloaded.
    static QString lightingFirmwareDownloadUrl(const QString &productId);
    // The two texts of the outdated-firmware notification: rich text, then plain text.
    static QVariantList outdatedFirmwareMessages(const QString &productId);
};
