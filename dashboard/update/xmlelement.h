#pragma once

#include <QString>
#include <QStringView>

#include <memory>

// One element of a parsed XML document, built by an XmlObjectFactory.
class XmlElement
{
public:
    virtual ~XmlElement() = default;

    virtual QString tagName() const = 0;
    virtual void setAttribute(QStringView name, QStringView value) = 0;
    virtual void addChild(std::unique_ptr<XmlElement> child) = 0;
    virtual QString text() const = 0;
};
