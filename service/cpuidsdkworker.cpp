/*
 * Looks up the temperature sensors of the graphics card and the processor in the SDK, remembers
 * their device and sensor indexes and reads them in each cycle. A failed search leaves the index
 * at -1, and later cycles search again. The read steps fill one shared set of readings, which the
 * two send steps publish over UDP and pass to the HID hook, so reading has to come first.
 * initialize() must have succeeded before a cycle runs, because the steps use the SDK object and
 * the socket directly.
 */
#include "cpuidsdkworker.h"

#include "cpuidsdkimpl.h"
#include "hid/hidtransport.h"
#include "platform/executablename.h"

#include "protocol/temperaturereport.h"

#include <QDebug>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>

namespace {

const char *const kGpuVendor = "NVIDIA";
const char *const kGpuSensorName = "GPU";
const char *const kCpuPackageSensorName = "Package";

// A count reported by the SDK, as a bound for a loop over indexes.
int boundedCount(int count)
{
    // A negative count becomes 0, so the loop does not run at all; a count of 300 becomes 256.
    return std::clamp(count, 0, CpuidSdkWorker::kMaxSdkEntries);
}

} // namespace

CpuidSdkWorker::Hooks::Hooks()
    : createSdk([] { return std::make_shared<CpuIdSdkImpl>(); })
    , sleep([](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); })
    , terminateService([] { terminateProcessesByName(executableFileName(QStringLiteral("Airloom"))); })
    , sendHidCommand(::sendHidCommand)
{
}

CpuidSdkWorker::CpuidSdkWorker(const Hooks &hooks)
    : m_hooks(hooks)
{
}

CpuidSdkWorker::~CpuidSdkWorker() = default;

bool CpuidSdkWorker::initialize()
{
    m_sdk = m_hooks.createSdk();
    if (!m_sdk || !m_sdk->initializeSdk(kConfigMask)) {
        qDebug("Can't initialize the CPUID SDK");
        return false;
    }
    qDebug("Initialize CPUID SDK successfully");
    m_sdk->refreshInformation();
    // Neither search decides whether initialize() succeeds: a sensor not found now is searched for
    // again by the cycle steps.
    findGpuSensor();
    findCpuPackageSensor();
    // As a child of the worker, the socket follows it when the worker is moved to another thread.
    m_socket = new QUdpSocket(this);
    return true;
}

void CpuidSdkWorker::runCycle()
{
    m_sdk->refreshInformation();
    readTemperatures();
    readGpuFanSpeeds();
    sendSensorDatagram();
    sendTemperatureReport();
}

// Writes the outputs only when the SDK call succeeds, so after a failure the caller's variables
// keep their starting values. The name is copied into the byte array, and a null name becomes an
// empty one.
bool CpuidSdkWorker::readSensor(int device, int sensor, int sensorClass, float *value, int *id, QByteArray *name)
{
    int sensorId = 0;
    char *sensorName = nullptr;
    int raw = 0;
    float reading = 0, minimum = 0, maximum = 0;
    if (!m_sdk->sensorInfo(device, sensor, sensorClass, &sensorId, &sensorName, &raw, &reading, &minimum, &maximum))
        return false;
    *value = reading;
    if (id)
        *id = sensorId;
    if (name)
        *name = QByteArray(sensorName ? sensorName : "");
    return true;
}

// Settles on the first display adapter whose name contains the vendor text, case included, and
// looks for the sensor on that card alone. The device and sensor indexes are set together and only
// on success, so a device index other than -1 means both can be used.
bool CpuidSdkWorker::findGpuSensor()
{
    const int devices = boundedCount(m_sdk->numberOfDevices());
    int card = -1;
    for (int device = 0; device < devices; ++device) {
        if (m_sdk->deviceClass(device) != kDisplayAdapterClass)
            continue;
        const char *name = m_sdk->deviceName(device);
        const QByteArray deviceName(name ? name : "");
        qDebug().noquote() << "Device name: " + QString::fromLocal8Bit(deviceName);
        if (deviceName.contains(kGpuVendor)) {
            card = device;
            break;
        }
    }
    if (card < 0)
        return false;

    // A positive count is kept for later searches, while 0 or less is asked for again. A card
    // reporting 5 fans gives 3, the size of the fan array in the readings.
    if (m_gpuFanCount <= 0) {
        m_gpuFanCount = std::min(m_sdk->numberOfSensors(card, kFanSensorClass), kMaxGpuFans);
        qDebug().nospace() << "m_gpuFanCount=" << m_gpuFanCount;
    }
    // The temperature sensors looked at are bounded by the number of fans.
    for (int sensor = 0; sensor < m_gpuFanCount; ++sensor) {
        float value = 0;
        QByteArray name;
        if (readSensor(card, sensor, kTemperatureSensorClass, &value, nullptr, &name) && name == kGpuSensorName) {
            m_gpuDeviceIndex = card;
            m_gpuSensorIndex = sensor;
            return true;
        }
    }
    return false;
}

// Examines the first processor only; a second one is not tried when the first has no sensor of
// exactly the wanted name.
bool CpuidSdkWorker::findCpuPackageSensor()
{
    const int devices = boundedCount(m_sdk->numberOfDevices());
    int processor = -1;
    for (int device = 0; device < devices && processor < 0; ++device) {
        if (m_sdk->deviceClass(device) == kProcessorClass)
            processor = device;
    }
    if (processor < 0)
        return false;

    const int sensors = boundedCount(m_sdk->numberOfSensors(processor, kTemperatureSensorClass));
    for (int sensor = 0; sensor < sensors; ++sensor) {
        float value = 0;
        QByteArray name;
        if (readSensor(processor, sensor, kTemperatureSensorClass, &value, nullptr, &name)
            && name == kCpuPackageSensorName) {
            m_cpuDeviceIndex = processor;
            m_cpuSensorIndex = sensor;
            return true;
        }
    }
    return false;
}

void CpuidSdkWorker::readTemperatures()
{
    // A search that succeeds here goes straight on to the reading in the same cycle.
    if (m_gpuDeviceIndex == -1 && !findGpuSensor()) {
        m_hooks.sleep(kGpuSearchSleepMs);
        // Counts only the failed searches made in this method. The equality test makes the hook
        // run once, at the fifth failure, after five sleeps of 1000 ms.
        if (++m_gpuSearchFailures == kGpuSearchFailuresBeforeRestart)
            m_hooks.terminateService();
        m_readings.gpuTemperature = SensorDatagram::kUnknownTemperature;
    } else {
        float value = 0;
        int id = 0;
        // A failed read, zero, a negative, NaN or infinite reading is unknown.
        if (readSensor(m_gpuDeviceIndex, m_gpuSensorIndex, kTemperatureSensorClass, &value, &id) && value > 0
            && std::isfinite(value)) {
            m_readings.gpuTemperature = value;
            qDebug().nospace() << "GPU code:" << id << ", GPU value:" << value;
        } else {
            m_readings.gpuTemperature = SensorDatagram::kUnknownTemperature;
        }
    }

    // A missing CPU sensor costs no sleep and does not add to the failure count.
    if (m_cpuDeviceIndex == -1)
        findCpuPackageSensor();
    float value = 0;
    int id = 0;
    if (m_cpuDeviceIndex != -1
        && readSensor(m_cpuDeviceIndex, m_cpuSensorIndex, kTemperatureSensorClass, &value, &id) && value > 0
        && std::isfinite(value)) {
        m_readings.cpuTemperature = value;
        qDebug().nospace() << "CPU code:" << id << ", CPU value:" << value;
    } else {
        m_readings.cpuTemperature = SensorDatagram::kUnknownTemperature;
    }
}

void CpuidSdkWorker::readGpuFanSpeeds()
{
    // Without a card this is the second search of the cycle, after the one in readTemperatures();
    // it neither sleeps nor counts.
    if (m_gpuDeviceIndex == -1 && !findGpuSensor()) {
        std::fill(std::begin(m_readings.gpuFanSpeed), std::end(m_readings.gpuFanSpeed),
                  SensorDatagram::kUnknownFanSpeed);
        return;
    }
    // Always three fans, whatever number the card reports.
    for (int fan = 0; fan < kMaxGpuFans; ++fan) {
        // Zero is a valid speed, unlike a zero temperature: a stopped fan is published as 0, an
        // unreadable one as -1.
        float value = 0;
        const bool read = readSensor(m_gpuDeviceIndex, fan, kFanSensorClass, &value);
        // A negative or non-numeric speed is as unknown as a failed read.
        m_readings.gpuFanSpeed[fan] =
            read && value >= 0 && std::isfinite(value) ? value : SensorDatagram::kUnknownFanSpeed;
        qDebug().nospace() << "Fan RPM: " << m_readings.gpuFanSpeed[fan] << " of fan " << fan + 1;
    }
}

void CpuidSdkWorker::sendSensorDatagram()
{
    const QByteArray datagram = m_readings.toBytes();
    for (const quint16 port : kPorts)
        m_socket->writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port);
}

// Passes the graphics card's temperature first, the reverse of the order in the datagram.
void CpuidSdkWorker::sendTemperatureReport()
{
    m_hooks.sendHidCommand(TemperatureReport::kDeviceText, TemperatureReport::kSelector,
                           TemperatureReport::commandText(m_readings.gpuTemperature, m_readings.cpuTemperature),
                           TemperatureReport::kReportLength);
}

void CpuidSdkWorker::closeSocket()
{
    // Clearing the pointer allows a second call, which release() makes after the thread's finished
    // signal has already closed the socket.
    delete m_socket;
    m_socket = nullptr;
}

// Works after a failed initialize() too: the SDK pointer may then be null, and deleting a null
// socket does nothing.
void CpuidSdkWorker::release()
{
    if (m_sdk)
        m_sdk->uninitialize();
    closeSocket();
}
