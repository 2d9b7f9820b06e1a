/*
 * Translates between a QSettings map and an XML document, with QSettings calling the read and
 * write functions that format() registers. Reading gathers entries in a map of its own and hands
 * them over only after the whole document has parsed. Writing streams straight to the device, so a
 * false result can leave a partial document behind. Nested maps are handled by recursion in both
 * directions.
 */
#include "settings/settingsxmlformat.h"

#include "core/boundedread.h"

#include <QDate>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kRootElement = QStringLiteral("settings");
const QString kValueElement = QStringLiteral("value");
const QString kGroupElement = QStringLiteral("group");
const QString kNameAttribute = QStringLiteral("name");

bool valueText(const QVariant &value, QString *text)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        *text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    case QMetaType::QDate:
        *text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return true;
    default: {
        // convert() changes the variant in place, so it works on a copy; its result separates a
        // value with no text form from one whose text is empty.
        QVariant converted = value;
        if (!converted.convert(QMetaType::QString))
            return false;
        *text = converted.toString();
        return true;
    }
    }
}

bool writeEntries(QXmlStreamWriter &writer, const QSettings::SettingsMap &map)
{
    // The map iterates in key order, which is what keeps the written file sorted.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().userType() == QMetaType::QVariantMap) {
            writer.writeStartElement(kGroupElement);
            writer.writeAttribute(kNameAttribute, it.key());
            if (!writeEntries(writer, it.value().toMap()))
                return false;
            writer.writeEndElement();
            continue;
        }
        QString text;
        if (!valueText(it.value(), &text))
            return false;
        writer.writeStartElement(kValueElement);
        writer.writeAttribute(kNameAttribute, it.key());
        writer.writeCharacters(text);
        writer.writeEndElement();
    }
    return true;
}

// Reads the children of the current element up to its end element; depth counts the
// groups around them.
void readEntries(QXmlStreamReader &reader, QSettings::SettingsMap &map, int depth)
{
    while (reader.readNextStartElement()) {
        const QString name = reader.attributes().value(kNameAttribute).toString();
        const bool named = reader.attributes().hasAttribute(kNameAttribute);
        if (named && reader.name() == kValueElement) {
            // A repeated name replaces the earlier entry. A child element inside the value raises
            // a reader error, which makes read() refuse the file.
            map.insert(name, reader.readElementText());
        } else if (named && reader.name() == kGroupElement) {
            // The root's children are at depth 0, so 32 nested groups are read and a 33rd, met at
            // depth 32, is refused. The raised error also ends the loops of the enclosing calls.
            if (depth == SettingsXmlFormat::kMaxGroupDepth) {
                reader.raiseError(QStringLiteral("Settings groups nested too deeply"));
                return;
            }
            QSettings::SettingsMap group;
            readEntries(reader, group, depth + 1);
            map.insert(name, group);
        } else {
            // Skips the whole subtree, so that its inner elements are not taken for entries of
            // this level.
            reader.skipCurrentElement();
        }
    }
}

} // namespace

QSettings::Format SettingsXmlFormat::format()
{
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("xml"), &SettingsXmlFormat::read,
                                  &SettingsXmlFormat::write, Qt::CaseSensitive);
    return registered;
}

bool SettingsXmlFormat::read(QIODevice &device, QSettings::SettingsMap &map)
{
    QByteArray document;
    if (!readBounded(device, kMaxFileBytes, &document))
        return false;
    QXmlStreamReader reader(document);
    QSettings::SettingsMap entries;
    bool foundRoot = false;
    // Runs on to the end of the document, so an error after the root's end tag is noticed too.
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == kRootElement) {
            foundRoot = true;
            readEntries(reader, entries, 0);
        }
    }
    if (reader.hasError() || !foundRoot)
        return false;
    map = entries;
    return true;
}

bool SettingsXmlFormat::write(QIODevice &device, const QSettings::SettingsMap &map)
{
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    // A negative indent counts tabs instead of spaces.
    writer.setAutoFormattingIndent(-1);
    writer.writeStartDocument();
    writer.writeStartElement(kRootElement);
    if (!writeEntries(writer, map))
        return false;
    writer.writeEndElement();
    writer.writeEndDocument();
    return !writer.hasError();
}
