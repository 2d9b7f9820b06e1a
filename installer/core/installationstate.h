#pragma once

#include <QObject>
#include <QString>

class InstallationController;

// One step of the setup program's page flow: the page it shows and what the page's
// buttons do there. The controller owns the current state and forwards the buttons.
class InstallationState : public QObject
{
    Q_OBJECT

public:
    explicit InstallationState(InstallationController *controller);

    // The page's main button (Next, Uninstall, Start Application).
    virtual void doAction() = 0;
    // The maintenance page's Update or Repair.
    virtual void updateAction() = 0;
    // Leaving: Cancel, Finish, Open Application, or Yes on the close overlay.
    virtual void cancelAction() = 0;
    // The page's QML document as a URL.
    virtual QString page() const = 0;

protected:
    InstallationController *controller() const { return m_controller; }
    // Ends the program with exit code 0.
    void exitProgram() const;

private:
    InstallationController *m_controller;
};
