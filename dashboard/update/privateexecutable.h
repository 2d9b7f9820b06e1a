#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A program copied into a fresh folder that only this user may enter, and started
// through the descriptor the copy was written to: the bytes that run are the bytes
// written here, whatever happens to any path meanwhile. The copy keeps its path, so a
// program that starts itself again by its own path (as the setup program does to ask
// for root) still can.
//
// The one place that knows how the platform does this: a folder made with a unique
// name, a file created there exclusively, reopened for reading through its descriptor
// and executed from that descriptor in a detached process.
class PrivateExecutable
{
public:
    // An empty copy named fileName in a new folder "start-XXXXXX" inside parentFolder;
    // see isOpen().
    PrivateExecutable(const QString &parentFolder, const QString &fileName);
    // Closes the copy; the folder stays (see remove()).
    ~PrivateExecutable();
    PrivateExecutable(const PrivateExecutable &) = delete;
    PrivateExecutable &operator=(const PrivateExecutable &) = delete;

    // The name pattern of the folders, to find those of earlier starts.
    static QString folderPattern();

    bool isOpen() const { return m_writer >= 0 || m_reader >= 0; }
    QString path() const { return m_path; }
    // Appends bytes to the copy while it is being written.
    bool write(const QByteArray &bytes);
    // Ends the writing: the copy becomes read-only and executable by its owner.
    bool finish();
    // Starts the finished copy in a process of its own that outlives this one; true once
    // the program runs, false when it cannot be started (with the reason logged).
    bool startDetached(const QStringList &arguments) const;
    // Removes the copy and its folder.
    void remove();

private:
    void closeAll();

    QString m_folder;
    QString m_path;
    int m_writer = -1;
    int m_reader = -1;
};
