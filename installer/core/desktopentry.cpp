/*
 * Builds the text of desktop entries and a udev rule, and writes such text to disk. The text
 * functions touch no file: they refuse control characters by returning an empty text, and
 * writeFile fails on an empty text, so a refusal reaches the caller as a failed write. Names and
 * paths are escaped on their way into the templates.
 */
#include "desktopentry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace DesktopEntry {

namespace {

// A line break in a value would end it and let the rest be read as a further key. Tabs and DEL are
// refused too; an empty text passes.
bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A string value: a backslash is written as two.
QString stringValue(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
}

// One argument of an Exec line, quoted so that every character is taken as it is:
// inside quotes '"', '`', '$' and '\' are escaped, '%' is doubled (field codes), and
// the line as a string value doubles each backslash once more.
QString execArgument(const QString &argument)
{
    // For a$b the loop gives a\$b and the last step "a\\$b"; a single backslash ends up as four,
    // and 100% as 100%%.
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return stringValue(QLatin1Char('"') + quoted + QLatin1Char('"'));
}

} // namespace

QString shortcutFileName(const QString &name)
{
    return name + QStringLiteral(".desktop");
}

QString shortcutText(const QString &name, const QString &description, const QString &executable,
                     const QString &workingDirectory)
{
    if (hasControlCharacter(name) || hasControlCharacter(description) || hasControlCharacter(executable)
        || hasControlCharacter(workingDirectory))
        return QString();
    // All values go in through one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=%2\n"
                          "Exec=%3\n"
                          "Path=%4\n"
                          "Terminal=false\n"
                          "Categories=Settings;HardwareSettings;\n")
        .arg(stringValue(name), stringValue(description), execArgument(executable), stringValue(workingDirectory));
}

QString autostartText(const QString &name, const QString &executable)
{
    if (hasControlCharacter(name) || hasControlCharacter(executable))
        return QString();
    // "--quiet" stands outside the quoted path, so it reaches the program as an argument of its
    // own.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 --quiet\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n")
        .arg(stringValue(name), execArgument(executable));
}

QString udevRuleText()
{
    return QStringLiteral("# Pellix Dashboard: the user at the seat may talk to the machine's cooling and\n"
                          "# lighting controllers (USB vendor 7C3A) through hidraw.\n"
                          "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"7c3a\", TAG+=\"uaccess\"\n");
}

bool writeFile(const QString &path, const QString &text, bool executable)
{
    if (text.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile writes to a temporary file; returning before commit drops it and keeps the earlier
    // file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return false;
    // The mode is 0644, or 0755 for an executable, set before commit so that the file appears
    // under its name with its final permissions.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;
    if (executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return file.setPermissions(permissions) && file.commit();
}

} // namespace DesktopEntry
