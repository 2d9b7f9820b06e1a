/*
 * The tag match is exact; any other tag yields null, not an element.
 */
#include "update/swpkginfofactory.h"

#include "update/swpkginfo.h"

std::unique_ptr<XmlElement> SwPkgInfoFactory::create(const QString &tagName) const
{
    if (tagName == QLatin1String("CurrentVersion"))
        return std::make_unique<SwPkgInfo>();
    return nullptr;
}
