#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// Where a downloaded installer lives and the checks that make it safe to start.
//
// The body is written to "<name>.part" in the installer folder; only a body whose
// SHA-256 is the signed digest becomes "<name>", with the owner-execute bit. A
// download that fails leaves neither file.
class InstallerFile
{
public:
    // True when url (from the manifest) is a relative path whose segments are all
    // [A-Za-z0-9._-]+ without a leading "."; only such a path names a file here.
    static bool isSafeRelativeUrl(const QString &url);
    // The last segment of a safe url.
    static QString fileName(const QString &url);
    // The SHA-256 of a file as 64 lower-case hexadecimal digits; empty when it cannot be read.
    static QByteArray sha256Hex(const QString &path);

    // folder holds the installer; url is the manifest's safe path, sha256Hex its digest.
    InstallerFile(const QString &folder, const QString &url, const QByteArray &sha256Hex);
    ~InstallerFile();
    InstallerFile(const InstallerFile &) = delete;
    InstallerFile &operator=(const InstallerFile &) = delete;

    QString path() const { return m_path; }
    QString partPath() const { return m_path + QStringLiteral(".part"); }

    // Creates the folder and an empty "<name>.part" open for writing; removes any
    // earlier installer of this name. Null when that fails.
    QFile *openPart();
    // Checks the written body and makes it the installer; on any failure both files
    // are removed. True when the installer is in place.
    bool complete();
    // Removes the partial body (a failed or cancelled download).
    void discard();
    // The installer is in place and its content is still the signed one.
    bool isIntact() const;

private:
    QString m_folder;
    QString m_path;
    QByteArray m_sha256Hex;
    std::unique_ptr<QFile> m_part;
};
