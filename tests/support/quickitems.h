#pragma once

#include <QQuickItem>
#include <QString>

// The first item of that object name below parent in the visual tree, which holds the
// delegates of repeaters too; null when there is none.
inline QQuickItem *findItem(QQuickItem *parent, const QString &objectName)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}
