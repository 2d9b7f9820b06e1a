/*
 * Carries commands to the lighting controller and passes what comes back to the lighting model.
 * sendLightingCommand is the common path for status reads, user settings and warning patterns, and
 * an empty result means no answer. A scan tick either sends the model's pending command or polls
 * the state. Command hand-over touches the model directly, while readings and signals are posted
 * to its thread. initLighting has to come first, because it stores the product id that later calls
 * address by default.
 */
#include "devices/lightingmanager.h"

#include "devices/machineidentity.h"
#include "models/lightingmodel.h"

#include "protocol/lightingcontroller.h"
#include "protocol/replybytes.h"

#include <QtDebug>

namespace {

const QString kStatusCommand = QString::fromLatin1(LightingController::kStatusCommand);

} // namespace

LightingManager::LightingManager(HidLink hidLink, QObject *parent)
    : QObject(parent)
    , m_hidLink(std::move(hidLink))
{
}

LightingManager::~LightingManager() = default;

void LightingManager::setModel(LightingModel *model)
{
    m_model.set(model);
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

void LightingManager::setCutoff(QDeadlineTimer cutoff)
{
    std::lock_guard<std::mutex> guard(m_productIdLock);
    m_cutoff = cutoff;
}

bool LightingManager::isCutOff() const
{
    std::lock_guard<std::mutex> guard(m_productIdLock);
    return m_cutoff.hasExpired();
}

QString LightingManager::sendLightingCommand(const QString &pid, const QString &command)
{
    const QString stored = productId();
    const QString target = pid.isEmpty() ? stored : pid;
    if (target.isEmpty())
        return QString();
    const QByteArray commandText = (command.isEmpty() ? kStatusCommand : command).toLatin1();
    // A command whose answer could not be recognised is not sent at all, and the caller sees it as
    // unanswered.
    const QVector<int> answerHeader = LightingController::answerHeader(commandText);
    if (answerHeader.isEmpty())
        return QString();

    // The cutoff is tested before each attempt, so when it expires during the first one the other
    // variant is not tried.
    const auto send = [&](const QString &productId) {
        if (isCutOff())
            return QString();
        const QString reply = m_hidLink(MachineIdentity::deviceText(productId), MachineIdentity::kLightingSelector,
                                        commandText, MachineIdentity::kReportLength);
        return ReplyBytes::answer(reply, answerHeader).text();
    };
    const QString answer = send(target);
    if (!answer.isEmpty())
        return answer;
    // An answer from the other variant does not change the stored id; only initLighting does that,
    // so the next command starts with the stored variant again.
    return send(MachineIdentity::otherLightingVariant(stored));
}

QString LightingManager::statusPart(const QString &reply)
{
    return LightingController::statusText(reply);
}

QString LightingManager::pendingCommand() const
{
    return m_model.with([](LightingModel *model) { return model->pendingCommand(); }, QString());
}

void LightingManager::initLighting()
{
    if (!m_model) {
        qDebug() << "lighting data is null";
        return;
    }

    const QString variant = MachineIdentity::probeLightingVariant(
                                [this](const QString &pid) { return sendLightingCommand(pid, QString()); })
                                .productId;
    if (!variant.isEmpty()) {
        // Stored before pollStatus, which passes an empty pid and so depends on the stored id.
        setProductId(variant);
        pollStatus();
        m_model.post([](LightingModel *model) { model->applyLightingReply(); });
    }

    // Built directly rather than posted, so that the command is ready when sendPending reads it.
    // If none is pending, the empty text becomes a status read, which still shows whether the
    // controller is there.
    m_model.with([](LightingModel *model) { model->buildCommand(); });
    if (!sendPending().isEmpty()) {
        m_model.post([](LightingModel *model) {
            model->setDetected(true);
            emit model->detected(DeviceType::Lighting);
        });
    }
}

void LightingManager::pollStatus()
{
    if (!m_model)
        return;
    const QString reply = sendLightingCommand(QString(), QString());
    if (reply.isEmpty()) {
        // Every miss clears the model's detected flag, but unDetected is emitted only when
        // missed() returns true.
        const bool missing = m_polls.missed();
        m_model.post([missing](LightingModel *model) {
            if (missing)
                emit model->unDetected(DeviceType::Lighting);
            model->setDetected(false);
        });
        return;
    }
    if (m_polls.answered().afterSilence)
        m_reinitPending = true;
    const QString status = statusPart(reply);
    // The command for the user's setting follows the controller at once; the model's
    // properties follow when the reply is applied on its thread.
    const bool isStatus = m_model.with([&status](LightingModel *model) { return model->noteControllerState(status); },
                                       false);
    m_model.post([status, isStatus](LightingModel *model) {
        model->setDetected(true);
        emit model->detected(DeviceType::Lighting);
        if (isStatus)
            model->setLightingReply(status);
    });
}

QString LightingManager::sendPending()
{
    if (!m_model)
        return QString();
    const QString command = pendingCommand();
    const QString reply = sendLightingCommand(productId(), command);
    // Cleared in one step with the comparison, so a change the user makes meanwhile stays pending.
    m_model.with([&command](LightingModel *model) { model->clearPendingCommand(command); });
    return reply;
}

void LightingManager::onScan()
{
    if (!m_model)
        return;
    // A pending command takes the whole tick: the status read waits for a later one, and the
    // missed-poll count stays as it is.
    if (!pendingCommand().isEmpty()) {
        qDebug() << "Run lighting control with pending";
        sendPending();
        return;
    }
    pollStatus();
    m_model.post([](LightingModel *model) { model->applyLightingReply(); });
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
    // Makes the user's setting the pending command again, which the next onScan sends. This
    // happens even when the end command got no answer.
    m_model.with([](LightingModel *model) { model->buildCommand(); });
    return answered;
}
