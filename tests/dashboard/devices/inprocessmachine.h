#pragma once

#include "simcontroller.h"
#include "simlighting.h"
#include "simmachine.h"
#include "simserver.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

// A virtual machine served from this process; the drop-in hidapi library reaches it
// through PELLIX_SIM_SOCKET.
class InProcessMachine
{
public:
    explicit InProcessMachine(SimMachine::Kind kind, uint16_t lighting = 0x0D18)
        : m_server(std::make_unique<SimMachine>(kind, lighting),
                   m_dir.filePath(QStringLiteral("sim.sock")).toStdString())
    {
        std::string error;
        m_started = m_server.start(&error);
        m_error = QString::fromStdString(error);
        qputenv("PELLIX_SIM_SOCKET", QByteArray::fromStdString(m_server.socketPath()));
    }

    bool started() const { return m_started; }
    QString error() const { return m_error; }

    QString control(const QString &line) { return QString::fromStdString(m_server.control(line.toStdString())); }

    // The warning pattern the lighting controller shows (0 none).
    int lightingWarning()
    {
        return m_server.withMachine([](SimMachine &m) { return m.lighting() ? m.lighting()->warning() : -1; });
    }

    // How many commands a controller ("lighting", "cpu-cooler", "0D27"...) has taken.
    quint64 commandCount(const char *controller)
    {
        return m_server.withMachine([controller](SimMachine &m) {
            const SimController *c = m.controller(controller);
            return c ? c->commandCount() : 0;
        });
    }

    // The last commands a controller took, oldest first, as "0x01,0x3F" texts without
    // their zero padding.
    QStringList recentCommands(const char *controller)
    {
        return m_server.withMachine([controller](SimMachine &m) {
            QStringList list;
            if (const SimController *c = m.controller(controller)) {
                for (const std::string &command : c->recentCommands())
                    list << QString::fromStdString(command);
            }
            return list;
        });
    }

    SimServer &server() { return m_server; }

private:
    QTemporaryDir m_dir;
    SimServer m_server;
    bool m_started = false;
    QString m_error;
};
