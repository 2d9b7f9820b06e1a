#pragma once

#include "installationstate.h"

// The progress page while the worker installs or removes the product. Its end shows
// the result page.
class InstallingState : public InstallationState
{
    Q_OBJECT

public:
    // Starts the controller's worker with the controller's parameters.
    explicit InstallingState(InstallationController *controller);

    void doAction() override;
    void updateAction() override;
    // Leaves once the worker has ended, so that no installation or removal is cut off
    // halfway; the progress page stays until then.
    void cancelAction() override;
    QString page() const override;

public slots:
    void onFinished();

private:
    bool m_exitRequested = false;
};
