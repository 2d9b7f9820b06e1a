#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Starts the locally installed diagnostics program behind a help center entry,
// published to QML as "helpCenterManager". GUI thread only.
class HelpCenterManager : public QObject
{
    Q_OBJECT
public:
    // Starts program detached, without arguments, in workingDirectory.
    using Launcher = std::function<void(const QString &program, const QString &workingDirectory)>;

    // The OCCT diagnostic tool, started when the asked-for program is not installed.
    static QString defaultFallbackProgram();

    explicit HelpCenterManager(QObject *parent = nullptr);
    HelpCenterManager(const QString &fallbackProgram, Launcher launcher, QObject *parent = nullptr);

    // Starts the program at path, or the fallback program when path names no file.
    // False when neither is installed; true only says that a program was found.
    Q_INVOKABLE bool openShortCut(const QString &path);

private:
    const QString m_fallbackProgram;
    const Launcher m_launcher;
};
