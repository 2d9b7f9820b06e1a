#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtTest>

// The whole content of a file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file with its folders; the calling test fails when it cannot.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A dashboard settings file holding these values (name, text).
inline QByteArray settingsDocument(const QVector<QPair<QByteArray, QByteArray>> &values)
{
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    for (const auto &value : values) {
        document += "\t<value name=\"" + value.first + "\">"
                    + QString::fromUtf8(value.second).toHtmlEscaped().toUtf8() + "</value>\n";
    }
    return document + "</settings>\n";
}
