#pragma once

#include "protocol/sensordatagram.h"

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

class AppSettings;
class LoggingModel;
class QUdpSocket;

// The dashboard's end of the service link: receives the Airloom service's sensor
// datagrams (SensorDatagram) on the first free of their loopback ports and keeps the
// latest readings with the time they arrived. Readings count as fresh for 7000 ms.
//
// Threads: the socket lives on the thread that creates the manager and is read from
// its event loop; temperatures() and gpuFanSpeeds() are called from the cooler scan
// thread. The readings of one datagram and its arrival time are kept together under
// m_lock, so a reader sees one whole datagram, and the reset of stale readings can
// never wipe a datagram that arrived after the freshness test.
class AirloomManager : public QObject
{
    Q_OBJECT
public:
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    static constexpr const auto &kPorts = SensorDatagram::kPorts;
    static constexpr qint64 kFreshnessMs = 7000;

    // settings gives the "UsbDebugger" flag and the data folder of the "_cpuid" log;
    // clock defaults to the system clock.
    explicit AirloomManager(AppSettings *settings, Clock clock = Clock());
    ~AirloomManager() override;

    // The stored temperatures; true while they are fresh. Stale readings are handed
    // out once more and then reset to 0.
    bool temperatures(float &cpu, float &gpu);
    // The stored GPU fan speeds, truncated to whole RPM; true when the service knows
    // them and they are fresh. Stale readings are reset to -1 like the temperatures.
    bool gpuFanSpeeds(int &fan1, int &fan2, int &fan3);

    // The port the receiver listens on, 0 when all four were taken.
    int boundPort() const { return m_boundPort; }
    LoggingModel *log() const { return m_log.get(); }

    using Readings = SensorDatagram;
    // The readings of a datagram (SensorDatagram::fromBytes); false, and readings
    // untouched, for a datagram that is not one.
    static bool decode(const QByteArray &datagram, Readings *readings);

private:
    void onReadyRead();
    void store(const QByteArray &datagram);
    // The readings, and whether they are fresh; stale ones are reset in the same step,
    // unless the service reported the fans as unknown and unknownFansStayUnreset.
    bool takeReadings(Readings &readings, bool unknownFansStayUnreset);

    Clock m_clock;
    std::unique_ptr<LoggingModel> m_log;
    QUdpSocket *m_socket;
    int m_boundPort = 0;
    std::mutex m_lock;
    Readings m_readings;
    qint64 m_lastReceived;
};
