#pragma once

// The dashboard's window on a virtual machine of its own, for the tests that drive the
// window as the user does and watch what reaches the machine's controllers.

#include "app/eventmanager.h"
#include "scenerig.h"
#include "simprocess.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class MachineScene
{
public:
    // Starts a virtual machine of that kind ("quenby", "velmora", ...), the shown window
    // on it over that data folder, and the platform manager; false when one of them does
    // not come up.
    bool start(const QString &kind, const QString &dataFolder, const QString &powerShell)
    {
        m_machine = std::make_unique<SimProcess>(QStringList{QStringLiteral("--machine"), kind});
        if (!m_machine->start()) {
            qWarning("%s", qPrintable(m_machine->error()));
            return false;
        }
        m_rig = std::make_unique<SceneRig>(dataFolder, powerShell);
        m_rig->scene()->eventManager()->handleMessage(QStringLiteral("show"));
        QSignalSpy started(m_rig->zeph(), &ZephManager::startFinished);
        m_rig->zeph()->start();
        return QTest::qWaitForWindowExposed(m_rig->window()) && started.wait(30000);
    }

    // The window goes before its machine.
    void stop()
    {
        m_rig.reset();
        m_machine.reset();
    }

    SimProcess *machine() const { return m_machine.get(); }
    SceneRig *rig() const { return m_rig.get(); }

    QJsonObject state() const { return QJsonDocument::fromJson(m_machine->state()).object(); }

    QJsonObject controller(const QString &name) const
    {
        return state().value(QStringLiteral("controllers")).toObject().value(name).toObject();
    }

    // Saves the window as folder/name.png once its canvases painted; the path, or empty
    // when it could not be written.
    QString screenshot(const QString &folder, const QString &name) const
    {
        // Canvases paint on the frame after they were asked to.
        QTest::qWait(500);
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (!m_rig->window()->grabWindow().save(path))
            return {};
        qInfo("Screenshot: %s", qPrintable(path));
        return path;
    }

private:
    std::unique_ptr<SimProcess> m_machine;
    std::unique_ptr<SceneRig> m_rig;
};
