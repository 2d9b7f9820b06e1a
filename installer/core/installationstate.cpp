/*
 * Stores the controller a page state works with and ends the program through that controller's
 * environment.
 */
#include "installationstate.h"

#include "installationcontroller.h"

InstallationState::InstallationState(InstallationController *controller)
    : m_controller(controller)
{
}

void InstallationState::exitProgram() const
{
    m_controller->environment().exit();
}
