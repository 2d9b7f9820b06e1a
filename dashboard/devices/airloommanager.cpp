#include "airloommanager.h"

#include "appsettings.h"
#include "loggingmodel.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtDebug>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// Field order of the SensorDatagram, four bytes each.
constexpr int kCpuTemperatureField = 0;
constexpr int kGpuTemperatureField = 1;
constexpr int kGpuFan1Field = 2;
constexpr int kFieldSize = 4;

constexpr float kUnknownTemperature = 0.0F;
constexpr float kUnknownFanSpeed = -1.0F;

float fieldAt(const QByteArray &datagram, int field)
{
    const quint32 bits = qFromLittleEndian<quint32>(datagram.constData() + field * kFieldSize);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// NaN, infinities and values beyond the range of a 32-bit integer carry no reading;
// they become the service's own mark for an unknown value before anything converts
// them.
float reading(float value, float unknown)
{
    constexpr float kIntegerLimit = 2147483648.0F;   // 2^31, exactly representable
    if (!std::isfinite(value) || value >= kIntegerLimit || value < -kIntegerLimit)
        return unknown;
    return value;
}

} // namespace

AirloomManager::AirloomManager(AppSettings *settings, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentMSecsSinceEpoch))
    , m_log(std::make_unique<LoggingModel>(QStringLiteral("_cpuid")))
    , m_socket(new QUdpSocket(this))
    , m_lastReceived(m_clock())
{
    m_log->configure(settings->usbDebugger(), settings->dataDirectory());

    // The default bind mode does not share the address: a port that another receiver or
    // process holds makes the bind fail, and this receiver moves on to the next one.
    for (int port : kPorts) {
        if (m_socket->bind(QHostAddress::LocalHost, static_cast<quint16>(port), QAbstractSocket::DefaultForPlatform)) {
            m_boundPort = port;
            qDebug().noquote() << "Binding successful on port:" << port;
            break;
        }
    }
    connect(m_socket, &QUdpSocket::readyRead, this, &AirloomManager::onReadyRead);
}

AirloomManager::~AirloomManager() = default;

void AirloomManager::onReadyRead()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (datagram.data().size() == kDatagramSize)
            store(datagram.data());
    }
}

void AirloomManager::store(const QByteArray &datagram)
{
    const float cpu = reading(fieldAt(datagram, kCpuTemperatureField), kUnknownTemperature);
    const float gpu = reading(fieldAt(datagram, kGpuTemperatureField), kUnknownTemperature);
    float fans[3];
    for (int fan = 0; fan < 3; ++fan)
        fans[fan] = reading(fieldAt(datagram, kGpuFan1Field + fan), kUnknownFanSpeed);

    m_cpuTemperature = cpu;
    m_gpuTemperature = gpu;
    for (int fan = 0; fan < 3; ++fan)
        m_gpuFanSpeed[fan] = fans[fan];
    m_lastReceived = m_clock();

    qDebug().noquote() << QStringLiteral("Received new data from service: %1,%2,%3,%4,%5")
                              .arg(cpu).arg(gpu).arg(fans[0]).arg(fans[1]).arg(fans[2]);
}

bool AirloomManager::isFresh() const
{
    return m_clock() - m_lastReceived <= kFreshnessMs;
}

void AirloomManager::resetReadings()
{
    m_cpuTemperature = kUnknownTemperature;
    m_gpuTemperature = kUnknownTemperature;
    for (auto &speed : m_gpuFanSpeed)
        speed = kUnknownFanSpeed;
}

bool AirloomManager::temperatures(float &cpu, float &gpu)
{
    cpu = m_cpuTemperature;
    gpu = m_gpuTemperature;
    if (m_log->isEnabled()) {
        m_log->writeTimestamp();
        m_log->writeLine(QStringLiteral("CPU temp: ") + QString::number(cpu));
        m_log->writeLine(QStringLiteral("GPU temp: ") + QString::number(gpu));
    }
    if (isFresh())
        return true;
    resetReadings();
    return false;
}

bool AirloomManager::gpuFanSpeeds(int &fan1, int &fan2, int &fan3)
{
    // Stored speeds are always within the integer range, so truncation is defined.
    fan1 = static_cast<int>(m_gpuFanSpeed[0].load());
    fan2 = static_cast<int>(m_gpuFanSpeed[1].load());
    fan3 = static_cast<int>(m_gpuFanSpeed[2].load());
    if (fan1 < 0)
        return false;
    if (m_log->isEnabled()) {
        m_log->writeLine(QStringLiteral("GPU fan: %1, %2, %3").arg(fan1).arg(fan2).arg(fan3));
    }
    if (isFresh())
        return true;
    resetReadings();
    return false;
}
