#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// Starts the locally installed diagnostics program behind a help center entry and opens
// its web pages, published to QML as "helpCenterManager". GUI thread only.
class HelpCenterManager : public QObject
{
    Q_OBJECT
public:
    // Starts program detached, without arguments, in workingDirectory.
    using Launcher = std::function<void(const QString &program, const QString &workingDirectory)>;
    // Opens a web address in the user's browser; false when no browser could be started.
    using LinkOpener = std::function<bool(const QUrl &address)>;

    // The OCCT diagnostic tool, started when the asked-for program is not installed.
    static QString defaultFallbackProgram();

    explicit HelpCenterManager(QObject *parent = nullptr);
    HelpCenterManager(const QString &fallbackProgram, Launcher launcher, LinkOpener linkOpener,
                      QObject *parent = nullptr);

    // Starts the program at path, or the fallback program when path names no file.
    // False when neither is installed; true only says that a program was found.
    Q_INVOKABLE bool openShortCut(const QString &path);
    // Opens a web address in the browser; false when there is none to open it, so the
    // screen can offer the address to copy.
    Q_INVOKABLE bool openLink(const QString &address);

private:
    const QString m_fallbackProgram;
    const Launcher m_launcher;
    const LinkOpener m_linkOpener;
};
