/*
 * Implements the hidapi calls over one global cursor into the fuzzer's bytes. setReplies() places
 * the cursor and each hid_read_timeout() moves it forward, whichever handle is passed, so all
 * devices share one stream. Opening, writing and closing leave it untouched.
 */
#include "fakehid.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint8_t kFailedRead = 0xFF;
constexpr int kLongestRead = 64;

// Borrowed, not copied: the buffer given to setReplies() must stay alive while reads are made.
const uint8_t *g_data = nullptr;
size_t g_size = 0;

// Any non-null handle: the transport only hands it back.
hid_device *fakeDevice()
{
    static char device;
    return reinterpret_cast<hid_device *>(&device);
}

} // namespace

namespace FakeHid {

void setReplies(const uint8_t *data, size_t size)
{
    g_data = data;
    g_size = size;
}

bool hasReplies()
{
    return g_size > 0;
}

} // namespace FakeHid

extern "C" {

int hid_exit(void)
{
    return 0;
}

hid_device_info *hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    // One interface of each usage page the product selects: the coolers' and the lighting controller's.
    static const unsigned short usagePages[] = {0xFF00, 0xFF1B};
    hid_device_info *first = nullptr;
    for (unsigned short usagePage : usagePages) {
        auto *info = new hid_device_info{};
        info->path = strdup("fuzz");
        info->vendor_id = vendor_id;
        info->product_id = product_id;
        info->usage_page = usagePage;
        // Each entry is put in front, so the list starts with 0xFF1B.
        info->next = first;
        first = info;
    }
    return first;
}

void hid_free_enumeration(hid_device_info *devices)
{
    while (devices != nullptr) {
        hid_device_info *next = devices->next;
        // The path comes from strdup and the node from new, so each needs its own release.
        free(devices->path);
        delete devices;
        devices = next;
    }
}

hid_device *hid_open(unsigned short, unsigned short, const wchar_t *)
{
    return fakeDevice();
}

hid_device *hid_open_path(const char *)
{
    return fakeDevice();
}

void hid_close(hid_device *)
{
}

int hid_write(hid_device *, const unsigned char *, size_t length)
{
    return static_cast<int>(length);
}

int hid_read_timeout(hid_device *, unsigned char *data, size_t length, int)
{
    if (g_size == 0)
        return 0;
    // The length byte is consumed before the failure test, so failed reads also advance and loops
    // on hasReplies() come to an end.
    const uint8_t lengthByte = *g_data++;
    --g_size;
    if (lengthByte == kFailedRead)
        return -1;
    // Never more than the caller's buffer, as hidapi.
    const size_t count = std::min({size_t(lengthByte % (kLongestRead + 1)), g_size, length});
    // A length byte of 70 asks for 70 % 65 = 5 bytes, fewer if the data or the buffer is shorter.
    // Bytes cut off by a small buffer stay in the stream, and the next read takes the first as its
    // length byte.
    std::memcpy(data, g_data, count);
    g_data += count;
    g_size -= count;
    return static_cast<int>(count);
}

} // extern "C"
