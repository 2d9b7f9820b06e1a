#pragma once

#include <QMetaType>
#include <QObject>

// Registered with the meta-type system alongside the other shared enum classes; no
// signal carries it yet.
class ProcessType : public QObject
{
    Q_OBJECT
public:
    enum Type {};
};

Q_DECLARE_METATYPE(ProcessType::Type)
