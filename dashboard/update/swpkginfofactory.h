#pragma once

#include "update/xmlobjectfactory.h"

// Makes an SwPkgInfo for each "CurrentVersion" element (case-sensitive) of the manifest.
class SwPkgInfoFactory : public XmlObjectFactory
{
public:
    std::unique_ptr<XmlElement> create(const QString &tagName) const override;
};
