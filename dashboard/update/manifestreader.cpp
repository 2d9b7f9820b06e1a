#include "manifestreader.h"

#include "xmlobjectfactory.h"

#include <QIODevice>
#include <QXmlStreamReader>

void readManifest(QIODevice &device, const XmlObjectFactory &factory, XmlElements &packages)
{
    if (!device.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        if (std::unique_ptr<XmlElement> element = readElement(reader, factory, nullptr))
            packages.push_back(std::move(element));
    }
    device.close();
}

std::unique_ptr<XmlElement> readElement(QXmlStreamReader &reader, const XmlObjectFactory &factory,
                                        XmlElement *parent)
{
    // Elements the factory does not make are walked into; their ends are counted so
    // that only the end of the current element ends this call.
    int unknownDepth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (unknownDepth == 0)
                return nullptr;
            --unknownDepth;
        } else if (token == QXmlStreamReader::StartElement) {
            std::unique_ptr<XmlElement> element = factory.create(reader.name().toString());
            if (!element) {
                ++unknownDepth;
                continue;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                element->setAttribute(attribute.name(), attribute.value());
            readElement(reader, factory, element.get());
            if (!parent)
                return element;
            parent->addChild(std::move(element));
        }
    }
    return nullptr;
}
