#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <minizip/unzip.h>
#include <zlib.h>

// Readers of what the uploader packs, for its tests: zip archives and zlib streams.

// The text of a zlib stream of up to 4 MB; "<not zlib data>" when it is none.
inline QByteArray inflated(const QByteArray &zlibData)
{
    QByteArray text(4 << 20, Qt::Uninitialized);
    uLongf size = static_cast<uLongf>(text.size());
    if (uncompress(reinterpret_cast<Bytef *>(text.data()), &size, reinterpret_cast<const Bytef *>(zlibData.constData()),
                   static_cast<uLong>(zlibData.size()))
        != Z_OK)
        return "<not zlib data>";
    text.resize(static_cast<int>(size));
    return text;
}

// One entry of a zip archive as minizip's reader sees it.
struct ZipTestEntry
{
    QString name;
    QByteArray data;
    unsigned long flag = 0;
    unsigned long method = 0;
    unsigned long versionMadeBy = 0;
    tm_unz time{};
};

// Every entry of the zip archive at path, in archive order; empty when it cannot be read.
inline QVector<ZipTestEntry> readZip(const QString &path)
{
    QVector<ZipTestEntry> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        ZipTestEntry entry;
        entry.name = QString::fromUtf8(name);
        entry.flag = info.flag;
        entry.method = info.compression_method;
        entry.versionMadeBy = info.version;
        entry.time = info.tmu_date;
        char block[16384];
        int count = 0;
        while ((count = unzReadCurrentFile(zip, block, sizeof block)) > 0)
            entry.data.append(block, count);
        unzCloseCurrentFile(zip);
        entries.append(entry);
    }
    unzClose(zip);
    return entries;
}

inline QStringList zipNames(const QVector<ZipTestEntry> &entries)
{
    QStringList names;
    for (const ZipTestEntry &entry : entries)
        names.append(entry.name);
    return names;
}
