#pragma once

// The controllers of a machine, faked in this process for the device managers' unit
// tests: each device answers each command with the reply the test scripts, and every
// report sent is recorded, so a test asserts on exactly what went out. The virtual
// machine behind the real transport is left to the integration tests.

#include "devices/hidlink.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

// One report as the transport shows it: the leading bytes, then the bytes at the given
// positions, every other byte zero, 64 bytes in all (" 01 3F 00 ...").
inline QString fakeReport(std::initializer_list<int> leading, const QMap<int, int> &bytesAt = {})
{
    QVector<int> bytes(64, 0);
    int position = 0;
    for (int byte : leading)
        bytes[position++] = byte;
    for (auto at = bytesAt.cbegin(); at != bytesAt.cend(); ++at)
        bytes[at.key()] = at.value();
    QString text;
    for (int byte : bytes)
        text += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// A report of noise, as a faulty controller sends: no command's answer starts like it.
inline QString fakeNoiseReport()
{
    QString text;
    for (int i = 0; i < 64; ++i)
        text += QStringLiteral(" %1").arg((0xA5 ^ (i * 37)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// Byte k of a command text, read like a C integer literal as the transport reads it
// (-1 when the command is shorter).
inline int fakeCommandByte(const QByteArray &command, int k)
{
    const QList<QByteArray> fields = command.split(',');
    return k < fields.size() ? fields.at(k).trimmed().toInt(nullptr, 0) : -1;
}

// A report that answers the command the way the lighting controller does: it starts
// with the command's first two bytes.
inline QString fakeEcho(const QByteArray &command)
{
    return fakeReport({fakeCommandByte(command, 0), fakeCommandByte(command, 1)});
}

class FakeControllers
{
public:
    // One report a manager sent.
    struct Sent {
        QByteArray device;
        QByteArray selector;
        QByteArray command;
        qint32 reportLength = 0;
        std::thread::id thread;
    };

    // The reply a device gives to a command: the reply text of the transport (several
    // reports one after the other; empty for silence). Commands are matched by their
    // text's beginning, the longest scripted beginning wins; "" matches every command.
    using Script = std::function<QString(const QByteArray &command)>;

    FakeControllers() = default;
    FakeControllers(const FakeControllers &) = delete;
    FakeControllers &operator=(const FakeControllers &) = delete;

    // The transport that reaches these controllers; it must not be called once this
    // object is gone.
    HidLink link()
    {
        return [this](const QByteArray &device, const QByteArray &selector, const QByteArray &command,
                      qint32 reportLength) { return transact(device, selector, command, reportLength); };
    }

    void answer(const QByteArray &device, const QByteArray &commandStart, const QString &reply)
    {
        script(device, commandStart, [reply](const QByteArray &) { return reply; });
    }

    void script(const QByteArray &device, const QByteArray &commandStart, Script reply)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_scripts[device][commandStart] = std::move(reply);
    }

    // An unplugged device answers nothing, whatever is scripted; replugging restores it.
    void unplug(const QByteArray &device) { mark(m_unplugged, device, true); }
    void replug(const QByteArray &device) { mark(m_unplugged, device, false); }

    // While held, a transaction with the device is recorded and then waits for release
    // before it answers.
    void hold(const QByteArray &device) { mark(m_held, device, true); }
    void release(const QByteArray &device)
    {
        mark(m_held, device, false);
        m_released.notify_all();
    }

    QList<Sent> sent() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_sent;
    }

    // The commands sent to a device, oldest first.
    QStringList commands(const QByteArray &device) const
    {
        QStringList list;
        for (const Sent &report : sent()) {
            if (report.device == device)
                list << QString::fromLatin1(report.command);
        }
        return list;
    }

    int count(const QByteArray &device) const { return commands(device).size(); }

private:
    void mark(QSet<QByteArray> &devices, const QByteArray &device, bool on)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (on)
            devices.insert(device);
        else
            devices.remove(device);
    }

    QString transact(const QByteArray &device, const QByteArray &selector, const QByteArray &command,
                     qint32 reportLength)
    {
        Script reply;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_sent.append(Sent{device, selector, command, reportLength, std::this_thread::get_id()});
            m_released.wait(guard, [&] { return !m_held.contains(device); });
            if (m_unplugged.contains(device))
                return QString();
            int longest = -1;
            const QMap<QByteArray, Script> scripts = m_scripts.value(device);
            for (auto entry = scripts.cbegin(); entry != scripts.cend(); ++entry) {
                if (command.startsWith(entry.key()) && entry.key().size() > longest) {
                    longest = entry.key().size();
                    reply = entry.value();
                }
            }
        }
        return reply ? reply(command) : QString();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_released;
    QMap<QByteArray, QMap<QByteArray, Script>> m_scripts;
    QSet<QByteArray> m_unplugged;
    QSet<QByteArray> m_held;
    QList<Sent> m_sent;
};
