#pragma once

#include "qtservicebase.h"

// A service whose application object is an Application (QCoreApplication or a
// subclass), created by the kit when the service runs.
template <typename Application>
class QtService : public QtServiceBase
{
public:
    QtService(int argc, char **argv, const QString &name)
        : QtServiceBase(argc, argv, name)
    {
    }
    ~QtService() override { delete m_application; }

protected:
    Application *application() const { return m_application; }

    void createApplication(int &argc, char **argv) override { m_application = new Application(argc, argv); }
    int executeApplication() override { return Application::exec(); }

private:
    Application *m_application = nullptr;
};
