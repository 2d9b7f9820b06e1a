/*
 * Turns a help center click into a started program or an opened web page. openShortCut() tests
 * candidate paths on disk and passes the first usable one to the launcher, while openLink() hands
 * its address to the link opener. Both actions are injected callables, so another constructor
 * caller can replace the process start and the browser.
 */
#include "sysinfo/helpcentermanager.h"

#include "sysinfo/programfiles.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

void startDetached(const QString &program, const QString &workingDirectory)
{
    // The empty list means no arguments. The result is dropped, as Launcher returns nothing.
    QProcess::startDetached(program, {}, workingDirectory);
}

// A folder does not count as installed; whether the file may be executed is not checked here.
bool isInstalled(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QString HelpCenterManager::defaultFallbackProgram()
{
    return installedProgramPath(QStringLiteral("OCCT Diagnostic"), QStringLiteral("OCCT Diagnostic"));
}

HelpCenterManager::HelpCenterManager(QObject *parent)
    : HelpCenterManager(defaultFallbackProgram(), &startDetached, &QDesktopServices::openUrl, parent)
{
}

// Both callables must be non-empty, since calling an empty std::function throws.
HelpCenterManager::HelpCenterManager(const QString &fallbackProgram, Launcher launcher, LinkOpener linkOpener,
                                     QObject *parent)
    : QObject(parent)
    , m_fallbackProgram(fallbackProgram)
    , m_launcher(std::move(launcher))
    , m_linkOpener(std::move(linkOpener))
{
}

bool HelpCenterManager::openShortCut(const QString &path)
{
    // Order matters: path wins over the fallback. An empty path simply falls through to it.
    for (const QString &program : {path, m_fallbackProgram}) {
        if (isInstalled(program)) {
            const QFileInfo file(program);
            // A program at "/opt/A/B" starts in "/opt/A", so files it looks up relative to its
            // working directory are found beside it.
            m_launcher(file.absoluteFilePath(), file.absolutePath());
            return true;
        }
    }
    return false;
}

bool HelpCenterManager::openLink(const QString &address)
{
    return m_linkOpener(QUrl(address));
}
