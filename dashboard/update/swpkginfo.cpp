/*
 * Collects the four attributes of a manifest entry as plain text, leaving their checking to
 * others.
 */
#include "update/swpkginfo.h"

QString SwPkgInfo::tagName() const
{
    return QStringLiteral("Software");
}

// Names match case-sensitively, and unknown ones are ignored.
void SwPkgInfo::setAttribute(QStringView name, QStringView value)
{
    if (name == QLatin1String("Version"))
        m_version = value.toString();
    else if (name == QLatin1String("URL"))
        m_url = value.toString();
    else if (name == QLatin1String("SHA256"))
        m_sha256 = value.toString();
    else if (name == QLatin1String("Signature"))
        m_signature = value.toString();
}

// The child is taken by value and destroyed on return.
void SwPkgInfo::addChild(std::unique_ptr<XmlElement>)
{
}

QString SwPkgInfo::text() const
{
    return QString();
}
