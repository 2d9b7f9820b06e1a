// The dashboard's settings file: SettingsXmlFormat reads the document; whatever it
// accepts must be written back and read again to the same values (a save never loses
// or damages a setting it loaded), and AppSettings must load the same file as a file.

#include "fuzzsupport.h"
#include "settings/appsettings.h"
#include "settings/settingsxmlformat.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString dataDirectory()
{
    return FuzzSupport::temporaryFolder() + QStringLiteral("/data");
}

// Values read back as text, groups as maps of the same layout.
bool sameValues(const QSettings::SettingsMap &a, const QSettings::SettingsMap &b)
{
    if (a.keys() != b.keys())
        return false;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        const QVariant other = b.value(it.key());
        const bool group = it.value().userType() == QMetaType::QVariantMap;
        if (group != (other.userType() == QMetaType::QVariantMap))
            return false;
        if (group ? !sameValues(it.value().toMap(), other.toMap()) : it.value().toString() != other.toString())
            return false;
    }
    return true;
}

void writeSettingsFile(const QByteArray &document)
{
    QFile file(AppSettings::settingsFilePath(dataDirectory()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document) != document.size())
        qFatal("cannot write the fuzz target's settings file");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::init(argc, argv);
    QDir().mkpath(QFileInfo(AppSettings::settingsFilePath(dataDirectory())).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QBuffer input;
    input.setData(document);
    QSettings::SettingsMap map;
    if (SettingsXmlFormat::read(input, map)) {
        QBuffer saved;
        saved.open(QIODevice::WriteOnly);
        if (!SettingsXmlFormat::write(saved, map))
            std::abort();
        saved.close();
        // Written out with one line and indentation per value, a document near the size
        // bound can grow past it; within the bound it must read back the same.
        QSettings::SettingsMap reread;
        if (saved.size() <= SettingsXmlFormat::kMaxFileBytes
            && (!SettingsXmlFormat::read(saved, reread) || !sameValues(map, reread)))
            std::abort();
    }

    static AppSettings *const settings =
        new AppSettings(dataDirectory(), FuzzSupport::temporaryFolder() + QStringLiteral("/native.ini"));
    writeSettingsFile(document);
    settings->load();
    FuzzSupport::runPostedCalls();
    return 0;
}
