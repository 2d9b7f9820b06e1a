/*
 * Defines which state may follow which, and the work started on entering each. Normal operation is
 * reached only from the initial state or back from an emergency, while shutdown can be entered
 * from each of the other states.
 */
#include "devices/corestate.h"

#include "devices/emergencymanager.h"
#include "devices/zephmanager.h"

namespace CoreState {

bool StartupState::canTransitionTo(int stateId) const
{
    return stateId == InitialId || stateId == ShutdownId;
}

void StartupState::enter(ZephManager &)
{
}

bool InitialState::canTransitionTo(int stateId) const
{
    return stateId == NormalId || stateId == ShutdownId;
}

void InitialState::enter(ZephManager &manager)
{
    manager.initialize();
}

bool NormalState::canTransitionTo(int stateId) const
{
    return stateId == InitialId || stateId == EmergencyId || stateId == ShutdownId;
}

void NormalState::enter(ZephManager &manager)
{
    manager.emergencyManager()->stop();
    manager.startCoolerScan();
    manager.startLightingScan();
}

bool EmergencyState::canTransitionTo(int stateId) const
{
    return stateId == NormalId || stateId == ShutdownId;
}

// Does nothing on entry, so the scans started by NormalState are not stopped here.
void EmergencyState::enter(ZephManager &)
{
}

bool ShutdownState::canTransitionTo(int) const
{
    return false;
}

void ShutdownState::enter(ZephManager &manager)
{
    manager.emergencyManager()->stop();
    manager.stopLightingScan();
    manager.queueLightingInit();
}

} // namespace CoreState
