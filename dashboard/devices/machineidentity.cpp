/*
 * Identifies the machine by asking the controllers first and the graphics card second, and stops
 * at the first answer that settles it. detectPlatform reaches hardware and PowerShell only through
 * the probes it is handed and returns a Detection, so storing and applying it is the caller's
 * work. The lighting functions form a chain of their own: one variant answers, its reply is
 * decoded to a version, the version is judged by that variant's minimum, and the notification
 * texts are built from the product id. No function here keeps state between calls.
 */
#include "devices/machineidentity.h"

#include "sysinfo/powershellqueries.h"

#include "protocol/lightingcontroller.h"

namespace {

// Adapter names that mark the full Velmora machine, in the order they are tested.
const QStringList kFullVelmoraGpus = {QStringLiteral("5080"), QStringLiteral("5080 SUPER"), QStringLiteral("5090")};
const QString kNvidia = QStringLiteral("NVIDIA");
const QString k4070Super = QStringLiteral("4070 SUPER");
const QString k5070 = QStringLiteral("5070");
const QString k4060Ti = QStringLiteral("4060 Ti");
// PCI vendor and device id of the Velmora Lite's card.
const QString kNvidiaPciVendor = QStringLiteral("10DE");
const QString kVelmoraLitePciDevice = QStringLiteral("2783");

const QString kOutdatedFirmwareText = QStringLiteral("The Lighting Firmware on this PC seems to be outdated. Please");
const QString kUpdateFirmwareText = QStringLiteral("to update the Firmware with the latest version.");
constexpr int kRichTextGap = 41;

// A case-sensitive substring test over the whole query output: "5070" also matches a "5070 Ti",
// while "4070 SUPER" needs its suffix.
bool containsNvidiaCard(const QString &names, const QString &card)
{
    return names.contains(kNvidia) && names.contains(card);
}

} // namespace

const QString MachineIdentity::kVendor = QStringLiteral("7C3A");
const QString MachineIdentity::kCpuCoolerPid = QStringLiteral("0D16");
const QString MachineIdentity::kGpuCoolerPid = QStringLiteral("0D17");
const QString MachineIdentity::kVelmoraPid = QStringLiteral("0D27");
const QString MachineIdentity::kLightingPidA = QStringLiteral("0D18");
const QString MachineIdentity::kLightingPidB = QStringLiteral("0D28");
const QByteArray MachineIdentity::kCoolerSelector = QByteArrayLiteral("FF00");
const QByteArray MachineIdentity::kLightingSelector = QByteArrayLiteral("FF1B");
const QByteArray MachineIdentity::kLightingFirmwareCommand = QByteArray(LightingController::kFirmwareCommand);
const QString MachineIdentity::kUnsupportedSystemMessage =
    QStringLiteral("Pellix Dashboard has been installed to unsupported system.");

QByteArray MachineIdentity::deviceText(const QString &productId)
{
    return (kVendor + QLatin1Char('/') + productId).toLatin1();
}

MachineIdentity::Detection MachineIdentity::detectPlatform(const Probes &probes)
{
    Detection detection;
    // The central controller is asked first, and its answer settles the family: the two cooler
    // probes are not called on this branch.
    if (probes.velmoraAnswers()) {
        detection.deviceName = QStringLiteral("VELMORA");
        detection.deviceId = kVendor + QLatin1Char('/') + kVelmoraPid;
        detection.velmora = true;
        detection.code = Velmora;
        // Debugger mode takes the machine for a full Velmora and skips both PowerShell queries.
        if (probes.debugger) {
            detection.fanCurve = true;
            return detection;
        }
        const QString names = probes.powerShell(PowerShellQueries::videoControllerNames());
        // The full models are tested before the Lite ones, and by model number alone; the Lite
        // test below also wants the vendor name.
        for (const QString &model : kFullVelmoraGpus) {
            if (names.contains(model)) {
                detection.fanCurve = true;
                return detection;
            }
        }
        if (containsNvidiaCard(names, k4070Super) || containsNvidiaCard(names, k5070)) {
            detection.fanCurve = true;
            detection.code = VelmoraLite;
            return detection;
        }
        // The PCI ids are asked for only when the names settled nothing, which spares the other
        // machines a second PowerShell run.
        const QString pnpIds = probes.powerShell(PowerShellQueries::videoControllerPnpIds());
        if (pnpIds.contains(kNvidiaPciVendor) && pnpIds.contains(kVelmoraLitePciDevice)) {
            detection.code = VelmoraLite;
            return detection;
        }
        // An unrecognised card leaves the code at Velmora and only raises the flag.
        detection.otherGpus = true;
        return detection;
    }

    // Without a central controller the CPU cooler's is the minimum; if it is silent too, neither
    // PowerShell nor the GPU cooler is asked.
    if (!probes.cpuCoolerAnswers()) {
        detection.deviceName = QStringLiteral("NONE");
        detection.deviceId = QStringLiteral("NONE");
        detection.code = Unsupported;
        return detection;
    }
    const QString names = probes.powerShell(PowerShellQueries::videoControllerNames());
    detection.deviceName = QStringLiteral("QUENBY");
    detection.deviceId = kVendor;
    if (probes.gpuCoolerAnswers()) {
        detection.code = Quenby;
        return detection;
    }
    detection.code = QuenbyLite;
    // "NVIDIA GeForce RTX 4060 Ti" gives false and an AMD name gives true. Empty query output
    // matches nothing, so it gives true as well.
    detection.otherGpus = !containsNvidiaCard(names, k4070Super) && !containsNvidiaCard(names, k5070)
                          && !containsNvidiaCard(names, k4060Ti);
    return detection;
}

MachineIdentity::LightingAnswer
MachineIdentity::probeLightingVariant(const std::function<QString(const QString &productId)> &ask)
{
    // The second variant is asked only if the first gave an empty reply, so ask must return an
    // empty string for anything that is no answer.
    for (const QString &productId : {kLightingPidA, kLightingPidB}) {
        const QString reply = ask(productId);
        if (!reply.isEmpty())
            return {productId, reply};
    }
    return {};
}

QString MachineIdentity::otherLightingVariant(const QString &storedProductId)
{
    // Everything but 0D18, an empty id included, falls back to 0D18.
    return storedProductId == kLightingPidA ? kLightingPidB : kLightingPidA;
}

QVersionNumber MachineIdentity::lightingFirmwareVersion(const QString &reply)
{
    return LightingController::decodeFirmwareVersion(reply);
}

bool MachineIdentity::isLightingFirmwareCurrent(const QString &productId, const QVersionNumber &version)
{
    // The variants number their firmware separately, so the id picks the minimum: for 0D18, 14.9
    // is outdated and 15.1 is current; for 0D28, 0.10 passes because 10 is compared with 6 as a
    // number. A null version sorts below both and counts as outdated.
    const QVersionNumber required = productId == kLightingPidA ? QVersionNumber(15, 0) : QVersionNumber(0, 6);
    return required <= version;
}

QString MachineIdentity::lightingFirmwareDownloadUrl(const QString &productId)
{
    return QStringLiteral("https://www.vorlant.com/pellix-dashboard/lighting-firmware/%1")
        .arg(productId == kLightingPidA ? kLightingPidA : kLightingPidB);
}

QVariantList MachineIdentity::outdatedFirmwareMessages(const QString &productId)
{
    const QString url = lightingFirmwareDownloadUrl(productId);
    // arg() binds tighter than the additions, so it fills only the anchor's %1.
    return {kOutdatedFirmwareText + QStringLiteral("<br>proceed to ")
                + QStringLiteral("<font color=\"#ffff00\"><a href=\"%1\">Link</a></font>").arg(url)
                + QString(kRichTextGap, QLatin1Char(' ')) + kUpdateFirmwareText,
            kOutdatedFirmwareText + QStringLiteral(" proceed to  Link ") + kUpdateFirmwareText};
}
