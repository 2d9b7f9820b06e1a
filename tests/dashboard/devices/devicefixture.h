#pragma once

// Shared pieces of the device manager tests: settings in a private data folder, the
// service's datagrams and the process's thread count.

#include "settings/appsettings.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

// Settings of a private data folder; values are written into the settings file before
// it is loaded ("UsbDebugger", "CPU_OverHeating", "SoftwareUpdate/SystemValue"...).
class TestSettings
{
public:
    explicit TestSettings(const QMap<QString, QString> &values = {})
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("config"));
        QFile file(AppSettings::settingsFilePath(m_dir.path()));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n");
            for (auto value = values.cbegin(); value != values.cend(); ++value) {
                file.write(QStringLiteral("\t<value name=\"%1\">%2</value>\n")
                               .arg(value.key(), value.value())
                               .toUtf8());
            }
            file.write("</settings>\n");
        }
        file.close();
        m_settings = std::make_unique<AppSettings>(m_dir.path(), m_dir.filePath(QStringLiteral("native.ini")));
    }

    AppSettings *get() const { return m_settings.get(); }
    QString dataDirectory() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppSettings> m_settings;
};

// The service's SensorDatagram: five little-endian floats.
inline QByteArray sensorDatagram(float cpu, float gpu, float fan1, float fan2, float fan3)
{
    QByteArray bytes(20, '\0');
    const float values[] = {cpu, gpu, fan1, fan2, fan3};
    for (int i = 0; i < 5; ++i) {
        quint32 bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        qToLittleEndian(bits, bytes.data() + 4 * i);
    }
    return bytes;
}

// The threads this process has now.
inline int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
}

// Sends a datagram to every service link port, as the service does.
inline void sendToServiceLink(const QByteArray &datagram)
{
    QUdpSocket socket;
    for (quint16 port = 9724; port <= 9727; ++port)
        socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
}
