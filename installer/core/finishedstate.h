#pragma once

#include "installationstate.h"

// The result page: Finish leaves (after a successful removal also clearing the
// dashboard's settings when asked to), Start Application opens the installed dashboard and leaves.
class FinishedState : public InstallationState
{
    Q_OBJECT

public:
    using InstallationState::InstallationState;

    void doAction() override;
    void updateAction() override;
    void cancelAction() override;
    QString page() const override;
};
