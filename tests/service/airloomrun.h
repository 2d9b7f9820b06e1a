#pragma once

#include "simprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>

#include <cstring>
#include <functional>

// Running the real Airloom in the foreground and receiving what it publishes.
namespace AirloomRun {

const QString kAirloom = QStringLiteral(AIRLOOM_PATH);

struct Readings {
    float cpu = 0;
    float gpu = 0;
    float fans[3] = {0, 0, 0};
};

inline Readings decode(const QByteArray &datagram)
{
    Readings readings;
    float *fields[5] = {&readings.cpu, &readings.gpu, &readings.fans[0], &readings.fans[1], &readings.fans[2]};
    for (int i = 0; i < 5; ++i) {
        const quint32 bits = qFromLittleEndian<quint32>(datagram.constData() + 4 * i);
        std::memcpy(fields[i], &bits, sizeof bits);
    }
    return readings;
}

// Receives the service's datagrams the way the dashboard does: on the first of the
// four ports it can bind. Other programs on this machine may send to these ports as
// well, so only datagrams carrying a value the test pinned count.
class Receiver
{
public:
    using Filter = std::function<bool(const Readings &)>;

    explicit Receiver(float cpuTemperature)
        : m_filter([cpuTemperature](const Readings &readings) { return readings.cpu == cpuTemperature; })
    {
    }
    explicit Receiver(Filter filter)
        : m_filter(std::move(filter))
    {
    }

    bool bind()
    {
        for (const quint16 port : {9724, 9725, 9726, 9727}) {
            if (m_socket.bind(QHostAddress::LocalHost, port))
                return true;
        }
        return false;
    }

    // Takes what has arrived; returns all datagrams received so far.
    QList<QByteArray> datagrams()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QByteArray datagram = m_socket.receiveDatagram().data();
            if (datagram.size() == 20 && m_filter(decode(datagram)))
                m_received.append(datagram);
        }
        return m_received;
    }

private:
    Filter m_filter;
    QUdpSocket m_socket;
    QList<QByteArray> m_received;
};

inline QJsonObject temperatureReport(const SimProcess &sim)
{
    return QJsonDocument::fromJson(sim.state())
        .object()
        .value(QStringLiteral("controllers"))
        .toObject()
        .value(QStringLiteral("velmora"))
        .toObject()
        .value(QStringLiteral("temperatureReport"))
        .toObject();
}

// Airloom run in the foreground against this machine, ended with the test.
class AirloomProcess
{
public:
    explicit AirloomProcess(const SimProcess &sim, const QString &program = kAirloom)
        : AirloomProcess(sim.childEnvironment(), program)
    {
    }
    explicit AirloomProcess(const QProcessEnvironment &environment, const QString &program = kAirloom)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setWorkingDirectory(m_workingDirectory.path());
        m_process.start(program, {QStringLiteral("-e")});
    }
    ~AirloomProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QProcess &process() { return m_process; }
    // Everything it has written so far.
    QByteArray output()
    {
        m_output += m_process.readAll();
        return m_output;
    }

private:
    QTemporaryDir m_workingDirectory;
    QProcess m_process;
    QByteArray m_output;
};

} // namespace AirloomRun
