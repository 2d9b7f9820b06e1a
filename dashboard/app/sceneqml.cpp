#include "app/sceneqml.h"

#include <QQmlEngine>
#include <QUrl>

#include <mutex>

void registerSceneQml()
{
    // A singleton type registered twice would be two types of the same name.
    static std::once_flag registered;
    std::call_once(registered, [] {
        Q_INIT_RESOURCE(qml);
        qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/Style/UiStyle.qml")), "UiStyle", 1, 0, "UiStyle");
    });
}
