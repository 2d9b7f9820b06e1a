#pragma once

#include "update/xmlelement.h"

#include <QString>

#include <memory>

// Makes the elements a document reader keeps; tags it does not handle are walked through.
class XmlObjectFactory
{
public:
    virtual ~XmlObjectFactory() = default;

    // A new element for tagName, or null when the tag is not one of this factory's.
    virtual std::unique_ptr<XmlElement> create(const QString &tagName) const = 0;
};
