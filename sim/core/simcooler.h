#pragma once

#include "simcontroller.h"

// A Quenby liquid cooler controller (0D16 on the CPU, 0D17 on the graphics card).
class SimCooler : public SimController
{
public:
    SimCooler(SimMachine &machine, int side);

    int initialisations() const { return m_initialisations; }

protected:
    std::vector<SimBytes> respond(const SimBytes &command) override;
    void addState(QJsonObject &state) const override;

private:
    SimBytes statusReport() const;

    int m_side;
    int m_initialisations = 0;
};
