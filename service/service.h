#pragma once

#include "qtservice.h"

#include <QCoreApplication>

class CpuidSdkServer;

// The Airloom service: the service kit's host for the once-a-second sensor loop.
// The service accepts no stop, pause or command; it runs until its process ends.
class Service : public QtService<QCoreApplication>
{
public:
    Service(int argc, char **argv);
    ~Service() override;

protected:
    void start() override;
    void stop() override;

private:
    CpuidSdkServer *server = nullptr;
};
