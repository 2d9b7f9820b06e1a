/*
 * Receives sensor datagrams on a loopback UDP port and hands the latest set to polling readers. A
 * datagram goes from the socket through decode() into store(), which replaces the readings and
 * their arrival time together; temperatures() and gpuFanSpeeds() copy them out through
 * takeReadings(), which also judges their age. A datagram that fails to decode changes neither the
 * readings nor their age.
 */
#include "devices/airloommanager.h"

#include "models/loggingmodel.h"
#include "settings/appsettings.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtDebug>

// The start counts as an arrival, so temperatures() reports the default readings as fresh for the
// first 7000 ms. m_clock is declared before m_lastReceived and is therefore ready when it is
// called here.
AirloomManager::AirloomManager(AppSettings *settings, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentMSecsSinceEpoch))
    , m_log(std::make_unique<LoggingModel>(QStringLiteral("_cpuid")))
    , m_socket(new QUdpSocket(this))
    , m_lastReceived(m_clock())
{
    m_log->configure(settings->usbDebugger(), settings->dataDirectory());

    // The default bind mode does not share the address: a port that another receiver or
    // process holds makes the bind fail, and this receiver moves on to the next one.
    for (quint16 port : kPorts) {
        if (m_socket->bind(QHostAddress::LocalHost, port, QAbstractSocket::DefaultForPlatform)) {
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
    // One readyRead can stand for several datagrams, so the loop drains the socket; the last valid
    // one wins.
    while (m_socket->hasPendingDatagrams())
        store(m_socket->receiveDatagram().data());
}

bool AirloomManager::decode(const QByteArray &datagram, Readings *readings)
{
    const std::optional<SensorDatagram> decoded = SensorDatagram::fromBytes(datagram);
    if (decoded)
        *readings = *decoded;
    return decoded.has_value();
}

void AirloomManager::store(const QByteArray &datagram)
{
    Readings readings;
    if (!decode(datagram, &readings))
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_readings = readings;
        m_lastReceived = m_clock();
    }

    qDebug().noquote() << QStringLiteral("Received new data from service: %1,%2,%3,%4,%5")
                              .arg(readings.cpuTemperature)
                              .arg(readings.gpuTemperature)
                              .arg(readings.gpuFanSpeed[0])
                              .arg(readings.gpuFanSpeed[1])
                              .arg(readings.gpuFanSpeed[2]);
}

bool AirloomManager::takeReadings(Readings &readings, bool unknownFansStayUnreset)
{
    std::lock_guard<std::mutex> guard(m_lock);
    readings = m_readings;
    // Leaves before the age test, so a stale set with unknown fans keeps its temperatures until
    // temperatures() has handed them out and reset them.
    if (unknownFansStayUnreset && readings.gpuFanSpeed[0] < 0)
        return false;
    // An age of exactly 7000 ms is still fresh, 7001 ms is not.
    if (m_clock() - m_lastReceived <= kFreshnessMs)
        return true;
    m_readings = Readings();
    return false;
}

bool AirloomManager::temperatures(float &cpu, float &gpu)
{
    Readings readings;
    const bool fresh = takeReadings(readings, false);
    cpu = readings.cpuTemperature;
    gpu = readings.gpuTemperature;
    if (m_log->isEnabled()) {
        m_log->writeTimestamp();
        m_log->writeLine(QStringLiteral("CPU temp: ") + QString::number(cpu));
        m_log->writeLine(QStringLiteral("GPU temp: ") + QString::number(gpu));
    }
    return fresh;
}

bool AirloomManager::gpuFanSpeeds(int &fan1, int &fan2, int &fan3)
{
    Readings readings;
    const bool fresh = takeReadings(readings, true);
    // Stored speeds are always within the integer range, so truncation is defined.
    fan1 = static_cast<int>(readings.gpuFanSpeed[0]);
    fan2 = static_cast<int>(readings.gpuFanSpeed[1]);
    fan3 = static_cast<int>(readings.gpuFanSpeed[2]);
    // The outputs are already set here, so the caller receives the negative speed together with
    // false, and nothing is logged.
    if (fan1 < 0)
        return false;
    if (m_log->isEnabled())
        m_log->writeLine(QStringLiteral("GPU fan: %1, %2, %3").arg(fan1).arg(fan2).arg(fan3));
    return fresh;
}
