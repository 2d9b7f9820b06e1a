#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class PrivateExecutable;
class QFile;
class QStringList;

// Where a downloaded installer lives and the checks that make it safe to start.
//
// The body is written to "<name>.part" in the installer folder; only a body whose
// SHA-256 is the signed digest becomes "<name>", with the owner-execute bit. A
// download that fails leaves neither file.
//
// What starts is what was hashed: the installer is opened once, hashed while it is
// copied into a fresh private folder ("start-XXXXXX" beside it), and that copy starts
// from the descriptor it was written to. The copy stays after the start, for an
// installer that starts itself again by its own path; the next download removes it.
class InstallerFile
{
public:
    // True when url (from the manifest) is a relative path whose segments are all
    // [A-Za-z0-9._-]+ without a leading "."; only such a path names a file here.
    static bool isSafeRelativeUrl(const QString &url);
    // The last segment of a safe url.
    static QString fileName(const QString &url);

    // folder holds the installer; url is the manifest's safe path, sha256Hex its digest.
    InstallerFile(const QString &folder, const QString &url, const QByteArray &sha256Hex);
    ~InstallerFile();
    InstallerFile(const InstallerFile &) = delete;
    InstallerFile &operator=(const InstallerFile &) = delete;

    QString path() const { return m_path; }
    QString partPath() const { return m_path + QStringLiteral(".part"); }

    // Creates the folder and an empty "<name>.part" open for writing; removes any
    // earlier installer of this name and the copies of earlier starts. Null when that fails.
    QFile *openPart();
    // Checks the written body and makes it the installer; on any failure both files
    // are removed. True when the installer is in place.
    bool complete();
    // Removes the partial body (a failed or cancelled download).
    void discard();
    // Makes the copy that startPrepared() starts: true when the installer's content is
    // still the signed one. Otherwise nothing is kept, and an installer whose content
    // changed is removed.
    bool prepareStart();
    // Starts the prepared copy with arguments, detached; true once it runs. A copy that
    // cannot start is removed.
    bool startPrepared(const QStringList &arguments);

private:
    QString m_folder;
    QString m_path;
    QByteArray m_sha256Hex;
    std::unique_ptr<QFile> m_part;
    // What the download writes to: m_part's descriptor.
    std::unique_ptr<QFile> m_partWriter;
    std::unique_ptr<PrivateExecutable> m_prepared;
};
