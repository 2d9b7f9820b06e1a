#include "update/manifestreader.h"

#include "core/boundedread.h"
#include "update/xmlobjectfactory.h"

#include <QIODevice>
#include <QXmlStreamReader>
#include <QtDebug>

namespace {

// An open element of the document: the one the factory made for it, or null for an
// element it does not make, whose content is walked through.
struct OpenElement {
    std::unique_ptr<XmlElement> element;
};

// The element made nearest above the current position; null at the top level.
XmlElement *madeParent(const std::vector<OpenElement> &open)
{
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->element)
            return it->element.get();
    }
    return nullptr;
}

// Ends the innermost open element: one the factory made goes to the element made
// above it, or to the top-level list.
void closeElement(std::vector<OpenElement> &open, XmlElements &read)
{
    std::unique_ptr<XmlElement> element = std::move(open.back().element);
    open.pop_back();
    if (!element)
        return;
    if (XmlElement *parent = madeParent(open))
        parent->addChild(std::move(element));
    else
        read.push_back(std::move(element));
}

} // namespace

bool readManifest(QIODevice &device, const XmlObjectFactory &factory, XmlElements &packages)
{
    QByteArray document;
    const bool complete = readBounded(device, kManifestMaxBytes, &document);
    device.close();
    if (!complete) {
        qWarning() << "Update manifest refused: unreadable or larger than" << kManifestMaxBytes << "bytes";
        return false;
    }

    QXmlStreamReader reader(document);
    std::vector<OpenElement> open;
    XmlElements read;
    int made = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (open.size() >= kManifestMaxDepth) {
                qWarning() << "Update manifest refused: elements nested deeper than" << kManifestMaxDepth << "levels";
                return false;
            }
            std::unique_ptr<XmlElement> element = factory.create(reader.name().toString());
            if (element) {
                if (++made > kManifestMaxEntries) {
                    qWarning() << "Update manifest refused: more than" << kManifestMaxEntries << "entries";
                    return false;
                }
                const QXmlStreamAttributes attributes = reader.attributes();
                for (const QXmlStreamAttribute &attribute : attributes)
                    element->setAttribute(attribute.name(), attribute.value());
            }
            open.push_back(OpenElement{std::move(element)});
        } else if (token == QXmlStreamReader::EndElement && !open.empty()) {
            closeElement(open, read);
        }
    }
    // A document cut short keeps the elements it began, as far as they were read.
    while (!open.empty())
        closeElement(open, read);
    for (std::unique_ptr<XmlElement> &element : read)
        packages.push_back(std::move(element));
    return true;
}
