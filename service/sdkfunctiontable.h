/*
 * Keeps untyped entry points in an array and supplies the function types needed to call them.
 * kEntries pairs slots with identifiers, so that a loader can ask for each one and store the
 * answer in its slot, and entry() gives a slot back as a typed function pointer. The table loads
 * nothing by itself.
 */
#pragma once

// The SDK entry points, by slot. Slot 0 holds the library's QueryInterface export;
// the others are what QueryInterface answers for the SDK's published identifiers.
// Unused slots stay null.
struct SdkFunctionTable
{
    // Has to stay above the highest slot number in use, which is 16, since the slots index the
    // array directly.
    static constexpr int kSlotCount = 37;

    // The values are array positions, not a running count, so the gaps matter and a slot must not
    // be renumbered.
    enum Slot {
        QueryInterface = 0,
        CreateInstance = 1,
        DestroyInstance = 2,
        Init = 3,
        Close = 4,
        RefreshInformation = 5,
        NumberOfSensors = 6,
        SensorInformation = 7,
        DeviceClass = 12,
        DeviceName = 13,
        NumberOfDevices = 16,
    };

    struct Entry {
        Slot slot;
        unsigned int identifier;
    };
    // The identifiers asked of QueryInterface, in the order they are asked.
    static constexpr Entry kEntries[] = {
        {CreateInstance, 0x11A22344},    {DestroyInstance, 0x96C92D92}, {Init, 0xF11BE237},
        {Close, 0x45A08B41},             {RefreshInformation, 0x20FA41F4},
        {NumberOfSensors, 0xDDEDBBDB},   {SensorInformation, 0xC7CB8F97},
        {DeviceClass, 0x3DD67BAC},       {DeviceName, 0xC05380A7},
        {NumberOfDevices, 0x5E36BC6D},
    };

    using QueryInterfaceFunction = void *(*)(unsigned int id);
    using CreateInstanceFunction = void *(*)();
    using DestroyInstanceFunction = void (*)(void *instance);
    using InitFunction = int (*)(void *instance, const char *directory, const char *fileName, int configMask,
                                 int *errorClass, int *errorDetail);
    using CloseFunction = void (*)(void *instance);
    using RefreshInformationFunction = void (*)(void *instance);
    using NumberOfSensorsFunction = int (*)(void *instance, int device, int sensorClass);
    using SensorInformationFunction = int (*)(void *instance, int device, int sensor, int sensorClass, int *id,
                                              char **name, int *raw, float *value, float *minimum,
                                              float *maximum);
    using DeviceClassFunction = int (*)(void *instance, int device);
    using DeviceNameFunction = char *(*)(void *instance, int device);
    using NumberOfDevicesFunction = int (*)(void *instance);

    // The caller has to name the function type that belongs to the slot, because the cast checks
    // nothing. An unfilled slot comes back as a null pointer, which must not be called.
    template <typename Function>
    Function entry(Slot slot) const
    {
        return reinterpret_cast<Function>(entryPoints[slot]);
    }

    void *entryPoints[kSlotCount] = {};
};
