// A drop-in libhidapi-hidraw.so.0 that forwards the hidapi calls of any program to
// the virtual machine's socket instead of the kernel's hidraw devices. With no
// machine serving, enumeration finds nothing and every open fails.

#include "simwire.h"

#include <hidapi/hidapi.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Only the hidapi entry points leave this library.
#define SIM_EXPORT __attribute__((visibility("default")))

// The body of hidapi's opaque device type. Each open device has its own connection in fd, which
// hid_close closes.
struct hid_device_ {
    int fd = -1;
    bool blocking = true;
    std::deque<std::vector<uint8_t>> reports;   // reports that came in while waiting for a write
};

namespace {

// A write that stalls longer than this is taken as a device that went away.
constexpr int kWriteTimeoutMs = 65000;
// Bounds the wait for the answer to an enumeration or open request, in milliseconds.
constexpr int kRequestTimeoutMs = 5000;

const wchar_t *const kNoMachine = L"no virtual Pellix machine answers";

// Widens byte by byte. The cast through unsigned char keeps a byte such as 0xC3 from becoming a
// negative character. The memory comes from calloc because hid_free_enumeration releases it with
// free, and the extra zeroed element ends the string.
wchar_t *wideCopy(const std::string &text)
{
    auto *copy = static_cast<wchar_t *>(std::calloc(text.size() + 1, sizeof(wchar_t)));
    for (size_t i = 0; i < text.size(); ++i)
        copy[i] = static_cast<unsigned char>(text[i]);
    return copy;
}

// maxlen counts wide characters including the terminator: with 4, "Vorlant" becomes "Vor".
int copyWide(wchar_t *string, size_t maxlen, const wchar_t *text)
{
    if (string == nullptr || maxlen == 0)
        return -1;
    std::wcsncpy(string, text, maxlen - 1);
    // wcsncpy writes no terminator when the text fills the space, so it is set here in any case.
    string[maxlen - 1] = L'\0';
    return 0;
}

// Expects one device per line with tabs between the fields: path, vendor, product, usage page,
// usage, interface number and name. A line that ends before the interface number is skipped, while
// a missing name only gives an empty string.
hid_device_info *parseEnumeration(const std::string &lines)
{
    hid_device_info *first = nullptr;
    // Points at the pointer to fill next, first the head and then each entry's next, so the list
    // keeps the order of the lines without a special case for the first.
    hid_device_info **link = &first;
    std::istringstream input(lines);
    for (std::string line; std::getline(input, line);) {
        std::istringstream fields(line);
        std::string path, vendor, product, usagePage, usage, number, name;
        if (!std::getline(fields, path, '\t') || !std::getline(fields, vendor, '\t')
            || !std::getline(fields, product, '\t') || !std::getline(fields, usagePage, '\t')
            || !std::getline(fields, usage, '\t') || !std::getline(fields, number, '\t'))
            continue;
        std::getline(fields, name);
        // calloc leaves next null, which ends the list after the last entry.
        auto *info = static_cast<hid_device_info *>(std::calloc(1, sizeof(hid_device_info)));
        info->path = strdup(path.c_str());
        // The four ids are hex text without a prefix, so "0D27" gives 0x0D27; the interface number
        // is decimal.
        info->vendor_id = static_cast<unsigned short>(std::strtoul(vendor.c_str(), nullptr, 16));
        info->product_id = static_cast<unsigned short>(std::strtoul(product.c_str(), nullptr, 16));
        info->usage_page = static_cast<unsigned short>(std::strtoul(usagePage.c_str(), nullptr, 16));
        info->usage = static_cast<unsigned short>(std::strtoul(usage.c_str(), nullptr, 16));
        info->interface_number = std::atoi(number.c_str());
        // Product "0D27" gives the serial "SIM0D27", the text that hid_open compares with a
        // requested serial number.
        info->serial_number = wideCopy("SIM" + product);
        info->manufacturer_string = wideCopy("Vorlant");
        info->product_string = wideCopy(name);
        info->release_number = 0x0100;
        info->bus_type = HID_API_BUS_USB;
        *link = info;
        link = &info->next;
    }
    return first;
}

// Leaves fd open, since hid_open goes on to use the same connection. A null result can mean no
// devices, a failed request or an unexpected reply.
hid_device_info *enumerateOn(int fd, unsigned short vendorId, unsigned short productId)
{
    // Both ids travel low byte first: 0x7C3A is sent as 3A 7C.
    const uint8_t request[4] = {static_cast<uint8_t>(vendorId), static_cast<uint8_t>(vendorId >> 8),
                                static_cast<uint8_t>(productId), static_cast<uint8_t>(productId >> 8)};
    char type = 0;
    std::vector<uint8_t> payload;
    if (SimWire::send(fd, SimWire::kEnumerate, request, sizeof request)
        && SimWire::receive(fd, kRequestTimeoutMs, &type, &payload) == SimWire::Receive::Message
        && type == SimWire::kEnumeration)
        return parseEnumeration(std::string(payload.begin(), payload.end()));
    return nullptr;
}

// Opens an interface over the connection fd, which the device then owns; the
// connection is closed when the open fails.
hid_device *openOn(int fd, char request, const void *what, size_t length)
{
    char type = 0;
    std::vector<uint8_t> payload;
    // Only a one-byte payload holding the character '1' counts as opened; a timeout, a closed
    // connection or any other reply fails.
    if (SimWire::send(fd, request, what, length)
        && SimWire::receive(fd, kRequestTimeoutMs, &type, &payload) == SimWire::Receive::Message
        && type == SimWire::kOpened && payload.size() == 1 && payload[0] == '1') {
        auto *device = new hid_device;
        device->fd = fd;
        return device;
    }
    ::close(fd);
    return nullptr;
}

} // namespace

extern "C" {

// There is nothing to set up, because each enumeration and each open makes its own connection.
int SIM_EXPORT hid_init(void)
{
    return 0;
}

int SIM_EXPORT hid_exit(void)
{
    return 0;
}

// The connection lasts for this one call. The caller owns the list and releases it with
// hid_free_enumeration.
struct hid_device_info SIM_EXPORT *hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    const int fd = SimWire::connectTo(SimWire::socketPath());
    if (fd < 0)
        return nullptr;
    hid_device_info *devices = enumerateOn(fd, vendor_id, product_id);
    ::close(fd);
    return devices;
}

void SIM_EXPORT hid_free_enumeration(struct hid_device_info *devs)
{
    while (devs != nullptr) {
        // Read before the entry is freed, as the pointer is gone afterwards.
        hid_device_info *next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

SIM_EXPORT hid_device *hid_open_path(const char *path)
{
    if (path == nullptr)
        return nullptr;
    const int fd = SimWire::connectTo(SimWire::socketPath());
    if (fd < 0)
        return nullptr;
    // The path is sent without its terminating zero; the message length marks its end.
    return openOn(fd, SimWire::kOpen, path, std::strlen(path));
}

SIM_EXPORT hid_device *hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t *serial_number)
{
    const int fd = SimWire::connectTo(SimWire::socketPath());
    if (fd < 0)
        return nullptr;
    if (serial_number == nullptr) {
        // The transport opens a device this way once a second: one request does it.
        const uint8_t request[4] = {static_cast<uint8_t>(vendor_id), static_cast<uint8_t>(vendor_id >> 8),
                                    static_cast<uint8_t>(product_id), static_cast<uint8_t>(product_id >> 8)};
        return openOn(fd, SimWire::kOpenFirst, request, sizeof request);
    }
    // With a serial number, the path is looked up first and then opened over the same connection.
    hid_device_info *devices = enumerateOn(fd, vendor_id, product_id);
    std::string path;
    for (const hid_device_info *info = devices; info != nullptr && path.empty(); info = info->next) {
        // Copied into a string, because the list that holds the path is freed before the open.
        if (std::wcscmp(serial_number, info->serial_number) == 0)
            path = info->path;
    }
    hid_free_enumeration(devices);
    if (path.empty()) {
        ::close(fd);
        return nullptr;
    }
    return openOn(fd, SimWire::kOpen, path.data(), path.size());
}

// Sends the data and waits for the machine's confirmation, so a slow device holds up the caller.
// The timeout starts afresh after each report that arrives in between.
int SIM_EXPORT hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    if (dev == nullptr || data == nullptr || !SimWire::send(dev->fd, SimWire::kWrite, data, length))
        return -1;
    for (;;) {
        char type = 0;
        std::vector<uint8_t> payload;
        if (SimWire::receive(dev->fd, kWriteTimeoutMs, &type, &payload) != SimWire::Receive::Message)
            return -1;
        if (type == SimWire::kReport) {
            // Kept in order of arrival for hid_read_timeout; dropping it would lose a reply that
            // overtook the confirmation.
            dev->reports.push_back(std::move(payload));
            continue;
        }
        if (type != SimWire::kWritten || payload.size() != 4)
            return -1;
        // The result is a 32-bit number, low byte first: 40 00 00 00 means 64 bytes written and FF
        // FF FF FF becomes -1. The cast keeps the top byte's shift out of the sign bit of an int.
        return static_cast<int>(payload[0] | payload[1] << 8 | payload[2] << 16 | static_cast<uint32_t>(payload[3]) << 24);
    }
}

// Returns the number of bytes copied, 0 on a timeout and -1 when the connection is closed.
int SIM_EXPORT hid_read_timeout(hid_device *dev, unsigned char *data, size_t length, int milliseconds)
{
    if (dev == nullptr || data == nullptr)
        return -1;
    std::vector<uint8_t> report;
    // Reports set aside by hid_write are older than anything still in the socket, so they go first
    // and need no waiting.
    if (!dev->reports.empty()) {
        report = std::move(dev->reports.front());
        dev->reports.pop_front();
    } else {
        for (;;) {
            char type = 0;
            switch (SimWire::receive(dev->fd, milliseconds, &type, &report)) {
            case SimWire::Receive::Timeout:
                return 0;
            case SimWire::Receive::Closed:
                return -1;
            case SimWire::Receive::Message:
                // Leaves only the switch. The test below ends the loop for a report; any other
                // message is discarded and the wait starts again with the full time.
                break;
            }
            if (type == SimWire::kReport)
                break;
        }
    }
    // A report longer than the buffer is cut and its remainder is lost: 64 bytes read into 8
    // return 8.
    const size_t copied = std::min(length, report.size());
    std::memcpy(data, report.data(), copied);
    return static_cast<int>(copied);
}

int SIM_EXPORT hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    // Passes -1 for a blocking device and 0 for a non-blocking one. The null test avoids reading
    // blocking through a null pointer; hid_read_timeout then returns the error.
    return hid_read_timeout(dev, data, length, dev != nullptr && dev->blocking ? -1 : 0);
}

int SIM_EXPORT hid_set_nonblocking(hid_device *dev, int nonblock)
{
    if (dev == nullptr)
        return -1;
    // Affects hid_read only, as hid_read_timeout gets its wait from the caller.
    dev->blocking = nonblock == 0;
    return 0;
}

int SIM_EXPORT hid_send_feature_report(hid_device *, const unsigned char *, size_t)
{
    return -1;
}

int SIM_EXPORT hid_get_feature_report(hid_device *, unsigned char *, size_t)
{
    return -1;
}

int SIM_EXPORT hid_get_input_report(hid_device *, unsigned char *, size_t)
{
    return -1;
}

// Reports still queued are dropped with the device, and the pointer must not be used afterwards.
void SIM_EXPORT hid_close(hid_device *dev)
{
    if (dev == nullptr)
        return;
    ::close(dev->fd);
    delete dev;
}

int SIM_EXPORT hid_get_manufacturer_string(hid_device *, wchar_t *string, size_t maxlen)
{
    return copyWide(string, maxlen, L"Vorlant");
}

// The same text for each device, while the product names in an enumeration come from the machine.
int SIM_EXPORT hid_get_product_string(hid_device *, wchar_t *string, size_t maxlen)
{
    return copyWide(string, maxlen, L"Pellix virtual controller");
}

int SIM_EXPORT hid_get_serial_number_string(hid_device *, wchar_t *string, size_t maxlen)
{
    return copyWide(string, maxlen, L"SIM");
}

SIM_EXPORT struct hid_device_info *HID_API_CALL hid_get_device_info(hid_device *)
{
    return nullptr;
}

int SIM_EXPORT hid_get_indexed_string(hid_device *, int, wchar_t *, size_t)
{
    return -1;
}

// Gives this one text whatever went wrong. It is a constant, so the caller must not free it.
SIM_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *)
{
    return kNoMachine;
}

SIM_EXPORT const struct hid_api_version *HID_API_CALL hid_version(void)
{
    // Static, so the returned pointer stays valid after the call.
    static const hid_api_version version = {HID_API_VERSION_MAJOR, HID_API_VERSION_MINOR, HID_API_VERSION_PATCH};
    return &version;
}

SIM_EXPORT const char *HID_API_CALL hid_version_str(void)
{
    return HID_API_VERSION_STR;
}

} // extern "C"
