/*
 * Sends two fixed commands to a cooler over a HID link and turns the answers into model updates.
 * Both go through transact(), which yields the status text or an empty string. poll() feeds that
 * outcome to the missed-poll counter and posts it to the model; decodeIntoModel() posts the
 * parsing as a separate step, to be called after poll(). The ids have to be set before the first
 * command, as they form the device address.
 */
#include "devices/coolermanager.h"

#include "models/coolermodel.h"

#include "protocol/cooler.h"
#include "protocol/replybytes.h"

#include <QtDebug>

namespace {

const QByteArray kCoolerSelector = QByteArrayLiteral("FF00");
const QByteArray kStatusCommand = QByteArray(Cooler::kStatusCommand);
const QByteArray kInitCommand = QByteArray(Cooler::kInitCommand);
constexpr qint32 kReportLength = 64;
// Both commands are answered by a status report.
const QVector<int> kStatusReplyHeader = Cooler::statusReplyHeader();

} // namespace

CoolerManager::CoolerManager(HidLink hidLink, QObject *parent)
    : QObject(parent)
    , m_hidLink(std::move(hidLink))
{
}

CoolerManager::~CoolerManager() = default;

void CoolerManager::setVid(const QString &vid)
{
    if (vid.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_idLock);
    m_vid = vid;
}

void CoolerManager::setPid(const QString &pid)
{
    if (pid.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_idLock);
    m_pid = pid;
}

QString CoolerManager::vid() const
{
    std::lock_guard<std::mutex> guard(m_idLock);
    return m_vid;
}

QString CoolerManager::pid() const
{
    std::lock_guard<std::mutex> guard(m_idLock);
    return m_pid;
}

void CoolerManager::setModel(CoolerModel *model)
{
    m_model.set(model);
}

QString CoolerManager::transact(const QByteArray &command) const
{
    // With vid "1234" and pid "0D16" the device is "1234/0D16". Each getter takes and releases
    // m_idLock by itself, so the lock is not held during the exchange.
    const QByteArray device = (vid() + QLatin1Char('/') + pid()).toLatin1();
    const QString reply = m_hidLink(device, kCoolerSelector, command, kReportLength);
    return ReplyBytes::answer(reply, kStatusReplyHeader).text();
}

bool CoolerManager::isPresent()
{
    if (!m_model)
        return false;
    return !transact(kStatusCommand).isEmpty();
}

void CoolerManager::initCoolerUsb()
{
    if (!m_model)
        return;
    const bool gpu = m_model.with([](CoolerModel *model) { return model->type() == DeviceType::GpuCooler; }, false);
    qInfo().noquote() << QStringLiteral("CoolerManager::initCoolerUsb %1")
                             .arg(gpu ? QStringLiteral("GPU") : QStringLiteral("CPU"));
    // An answer here signals detection but leaves m_polls alone: the count of missed polls changes
    // in poll() only.
    if (!transact(kInitCommand).isEmpty())
        m_model.post([](CoolerModel *model) { emit model->detected(model->deviceType()); });
}

void CoolerManager::poll()
{
    if (!m_model)
        return;
    const QString report = transact(kStatusCommand);
    bool missing = false;
    if (!report.isEmpty()) {
        // This only requests the initialisation; reinitialiseIfPending() sends the command later,
        // so the poll itself stays a single exchange.
        if (m_polls.answered().afterSilence)
            m_reinitPending = true;
    } else {
        missing = m_polls.missed();
    }
    // The report and the flag are captured by value because the call can run after poll() has
    // returned. A miss below the limit emits nothing.
    m_model.post([report, missing](CoolerModel *model) {
        if (!report.isEmpty())
            emit model->detected(model->deviceType());
        else if (missing)
            emit model->unDetected(model->deviceType());
        // Without a status report the model records a read failure at decoding.
        if (!report.isEmpty())
            model->setCoolerReply(report);
    });
}

void CoolerManager::decodeIntoModel()
{
    m_model.post([](CoolerModel *model) { model->parseCoolerReply(); });
}
