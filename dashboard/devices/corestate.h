#pragma once

class ZephManager;

// The platform manager's state machine. Each state says which states it may switch to
// and what entering it does; the manager deletes the old state and enters the new one
// on the calling thread (always the main thread). The states are tiny and only make
// sense together, so they share this file pair.
namespace CoreState {

enum Id {
    StartupId = 0,
    InitialId = 1,
    NormalId = 2,
    EmergencyId = 3,
    ShutdownId = 4,
};

class ZephStateBase
{
public:
    virtual ~ZephStateBase() = default;
    virtual bool canTransitionTo(int stateId) const = 0;
    virtual void enter(ZephManager &manager) = 0;
    virtual int id() const = 0;
};

// From construction until start.
class StartupState : public ZephStateBase
{
public:
    bool canTransitionTo(int stateId) const override;
    void enter(ZephManager &manager) override;
    int id() const override { return StartupId; }
};

// The machine is being set up; an unsupported machine stays here.
class InitialState : public ZephStateBase
{
public:
    bool canTransitionTo(int stateId) const override;
    void enter(ZephManager &manager) override;
    int id() const override { return InitialId; }
};

// The devices are polled; no warning shows.
class NormalState : public ZephStateBase
{
public:
    bool canTransitionTo(int stateId) const override;
    void enter(ZephManager &manager) override;
    int id() const override { return NormalId; }
};

// A cooler overheats or is missing.
class EmergencyState : public ZephStateBase
{
public:
    bool canTransitionTo(int stateId) const override;
    void enter(ZephManager &manager) override;
    int id() const override { return EmergencyId; }
};

// The end: no way out.
class ShutdownState : public ZephStateBase
{
public:
    bool canTransitionTo(int stateId) const override;
    void enter(ZephManager &manager) override;
    int id() const override { return ShutdownId; }
};

} // namespace CoreState
