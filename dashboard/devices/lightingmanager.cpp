#include "lightingmanager.h"

#include "hidtransport.h"
#include "lightingmodel.h"

#include <QtDebug>

namespace {

const QString kVendorPrefix = QStringLiteral("7C3A/");
const QByteArray kLightingSelector = QByteArrayLiteral("FF1B");
const QString kVariantA = QStringLiteral("0D18");
const QString kVariantB = QStringLiteral("0D28");
const QString kStatusCommand = QStringLiteral("0x01,0x81");
constexpr qint32 kReportLength = 64;

// A status report starts with these bytes; the lighting state follows them.
const QString kStatusHeader = QStringLiteral("01 81 00 00 00");
// Without the header the state is looked for where it stands in a single report.
constexpr int kStatusFallbackPosition = 14;
constexpr int kStatusPartLength = 24;   // eight fields of " %02X"

} // namespace

LightingManager::LightingManager(QObject *parent)
    : QObject(parent)
{
}

LightingManager::~LightingManager() = default;

void LightingManager::setModel(LightingModel *model)
{
    m_model = model;
}

QString LightingManager::productId() const
{
    std::lock_guard<std::mutex> guard(m_productIdLock);
    return m_productId;
}

void LightingManager::setProductId(const QString &pid)
{
    std::lock_guard<std::mutex> guard(m_productIdLock);
    m_productId = pid;
}

QString LightingManager::sendLightingCommand(const QString &pid, const QString &command)
{
    const QString stored = productId();
    const QString target = pid.isEmpty() ? stored : pid;
    if (target.isEmpty())
        return QString();
    const QByteArray commandText = (command.isEmpty() ? kStatusCommand : command).toLatin1();

    const QString reply = sendHidCommand((kVendorPrefix + target).toLatin1(), kLightingSelector, commandText,
                                         kReportLength);
    if (!reply.isEmpty())
        return reply;
    const QString other = stored == kVariantA ? kVariantB : kVariantA;
    return sendHidCommand((kVendorPrefix + other).toLatin1(), kLightingSelector, commandText, kReportLength);
}

QString LightingManager::statusPart(const QString &reply)
{
    const int header = reply.lastIndexOf(kStatusHeader);
    const int start = header >= 0 ? header + kStatusHeader.size() + 1 : kStatusFallbackPosition;
    return reply.mid(start, kStatusPartLength).trimmed();
}

void LightingManager::initLighting()
{
    LightingModel *model = m_model;
    if (!model) {
        qDebug() << "lighting data is null";
        return;
    }

    QString variant;
    if (!sendLightingCommand(kVariantA, QString()).isEmpty())
        variant = kVariantA;
    else if (!sendLightingCommand(kVariantB, QString()).isEmpty())
        variant = kVariantB;
    if (!variant.isEmpty()) {
        setProductId(variant);
        pollStatus();
        model->applyLightingReply();
    }

    model->buildCommand();
    if (!sendPending().isEmpty()) {
        model->setDetected(true);
        emit model->detected(DeviceType::Lighting);
    }
}

void LightingManager::pollStatus()
{
    LightingModel *model = m_model;
    if (!model)
        return;
    const QString reply = sendLightingCommand(QString(), QString());
    if (!reply.isEmpty()) {
        model->setDetected(true);
        m_failCount = 0;
        if (!m_detected.exchange(true))
            m_reinitPending = true;
        emit model->detected(DeviceType::Lighting);
        const QString status = statusPart(reply);
        if (!status.isEmpty())
            model->setLightingReply(status);
    } else {
        const int previous = m_failCount++;
        m_detected = false;
        if (previous == kMissedPollsUndetected - 1)
            emit model->unDetected(DeviceType::Lighting);
        model->setDetected(false);
    }
}

QString LightingManager::sendPending()
{
    LightingModel *model = m_model;
    if (!model)
        return QString();
    const QString command = model->pendingCommand();
    const QString reply = sendLightingCommand(productId(), command);
    // Cleared in one step with the comparison, so a change the user makes meanwhile stays pending.
    model->clearPendingCommand(command);
    return reply;
}

void LightingManager::onScan()
{
    LightingModel *model = m_model;
    if (!model)
        return;
    if (!model->pendingCommand().isEmpty()) {
        qDebug() << "Run lighting control with pending";
        sendPending();
        return;
    }
    pollStatus();
    model->applyLightingReply();
}

bool LightingManager::runEmergency(const QString &command)
{
    qDebug().noquote() << "EmergencyManager data =" << command;
    return !sendLightingCommand(productId(), command).isEmpty();
}

bool LightingManager::stopEmergency(const QString &command)
{
    qDebug().noquote() << "Stop EmergencyManager data =" << command;
    const bool answered = !sendLightingCommand(productId(), command).isEmpty();
    if (LightingModel *model = m_model)
        model->buildCommand();
    return answered;
}
