#pragma once

#include "installationstate.h"

// The first page: the target folder of an installation, the maintenance choices of an
// installed product, the uninstall confirmation, or the notice to uninstall first,
// depending on the launch mode.
class SelectingTargetDirState : public InstallationState
{
    Q_OBJECT

public:
    using InstallationState::InstallationState;

    void doAction() override;
    void updateAction() override;
    void cancelAction() override;
    QString page() const override;
};
