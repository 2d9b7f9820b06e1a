/*
 * Registers three enum types under their qualified names, the strings by which queued connections
 * look up argument types.
 */
#include "core/sharedmetatypes.h"

#include "core/devicetype.h"
#include "core/notificationtype.h"
#include "core/processtype.h"

void registerSharedMetaTypes()
{
    qRegisterMetaType<ProcessType::Type>("ProcessType::Type");
    qRegisterMetaType<NotificationType::Type>("NotificationType::Type");
    qRegisterMetaType<DeviceType::Type>("DeviceType::Type");
}
