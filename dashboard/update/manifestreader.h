#pragma once

#include "xmlelement.h"

#include <memory>
#include <vector>

class QIODevice;
class QXmlStreamReader;
class XmlObjectFactory;

using XmlElements = std::vector<std::unique_ptr<XmlElement>>;

// Reads the update manifest in device and appends to packages one element per top-level
// element the factory makes, at any depth of the document, in document order. A
// document that is not well-formed ends the reading at the error; what was read
// before it is kept. A device that cannot be opened for reading changes nothing; the
// device is closed afterwards.
void readManifest(QIODevice &device, const XmlObjectFactory &factory, XmlElements &packages);

// Reads the content of the current element. Elements the factory makes below parent
// become its children; with a null parent the first one made is handed back at once
// (null when the current element ends first).
std::unique_ptr<XmlElement> readElement(QXmlStreamReader &reader, const XmlObjectFactory &factory,
                                        XmlElement *parent);
