/*
 * Registers the shared enums under their qualified names, so queued connections can carry them as
 * arguments.
 */
#include "sharedmetatypes.h"

#include "devicetype.h"
#include "notificationtype.h"
#include "processtype.h"

void registerSharedMetaTypes()
{
    qRegisterMetaType<ProcessType::Type>("ProcessType::Type");
    qRegisterMetaType<NotificationType::Type>("NotificationType::Type");
    qRegisterMetaType<DeviceType::Type>("DeviceType::Type");
}
