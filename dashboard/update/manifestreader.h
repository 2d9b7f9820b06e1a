#pragma once

#include "update/xmlelement.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QIODevice;
class XmlObjectFactory;

using XmlElements = std::vector<std::unique_ptr<XmlElement>>;

// The bounds of an update manifest: whoever serves it decides its shape, so a manifest
// beyond one of them is refused whole.
constexpr qint64 kManifestMaxBytes = 256 * 1024;
constexpr int kManifestMaxDepth = 64;
// Elements the factory makes, entries and their children together.
constexpr int kManifestMaxEntries = 1000;

// Reads the update manifest in device and appends to packages one element per top-level
// element the factory makes, at any depth of the document, in document order; elements
// the factory makes inside one become its children. A document that is not well-formed
// ends the reading at the error; what was read before it is kept. The device is opened
// for reading when it is not open yet, and closed afterwards.
//
// False, with packages left as they were, when the device cannot be opened for
// reading, or the manifest is larger than
// kManifestMaxBytes, nests elements deeper than kManifestMaxDepth or holds more than
// kManifestMaxEntries elements the factory makes. The reading keeps its own stack, so
// no input can deepen the call stack.
bool readManifest(QIODevice &device, const XmlObjectFactory &factory, XmlElements &packages);
