#pragma once

// Registers "DeviceType::Type", "NotificationType::Type" and "ProcessType::Type" with
// the meta-type system, so that queued connections and QML can carry them. Safe to
// call from any thread, any number of times.
void registerSharedMetaTypes();
