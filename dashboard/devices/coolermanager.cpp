#include "coolermanager.h"

#include "coolermodel.h"
#include "hidtransport.h"

#include <QtDebug>

namespace {

const QByteArray kCoolerSelector = QByteArrayLiteral("FF00");
const QByteArray kStatusCommand = QByteArrayLiteral("0x01,0x3F");
const QByteArray kInitCommand = QByteArrayLiteral("0x01,0x3F,0x10,0xFF");
constexpr qint32 kReportLength = 64;
// A status report starts with the status command's own bytes.
const QString kStatusReplyStart = QStringLiteral("01 3F");

} // namespace

CoolerManager::CoolerManager(QObject *parent)
    : QObject(parent)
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
    m_model = model;
}

QString CoolerManager::transact(const QByteArray &command) const
{
    const QByteArray device = (vid() + QLatin1Char('/') + pid()).toLatin1();
    return sendHidCommand(device, kCoolerSelector, command, kReportLength);
}

bool CoolerManager::isPresent()
{
    if (!m_model)
        return false;
    return !transact(kStatusCommand).isEmpty();
}

void CoolerManager::initCoolerUsb()
{
    CoolerModel *model = m_model;
    if (!model)
        return;
    qInfo().noquote() << QStringLiteral("CoolerManager::initCoolerUsb %1")
                             .arg(model->type() == DeviceType::GpuCooler ? QStringLiteral("GPU")
                                                                         : QStringLiteral("CPU"));
    if (!transact(kInitCommand).isEmpty())
        emit model->detected(model->deviceType());
}

void CoolerManager::poll()
{
    CoolerModel *model = m_model;
    if (!model)
        return;
    const QString reply = transact(kStatusCommand);
    if (!reply.isEmpty()) {
        m_failCount = 0;
        if (!m_detected.exchange(true))
            m_reinitPending = true;
        emit model->detected(model->deviceType());
    } else {
        const int previous = m_failCount++;
        m_detected = false;
        if (previous == kMissedPollsUndetected - 1)
            emit model->unDetected(model->deviceType());
    }

    // Anything but a status report (noise, another command's answer) still shows the
    // cooler is there, but carries no values: the model then records a read failure,
    // as for a silent cooler, instead of decoding noise into temperatures.
    const QString simplified = reply.simplified();
    if (simplified.startsWith(kStatusReplyStart))
        model->setCoolerReply(simplified);
}

void CoolerManager::decodeIntoModel()
{
    if (CoolerModel *model = m_model)
        model->parseCoolerReply();
}
