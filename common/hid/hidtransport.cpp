#include "hid/hidtransport.h"

#include "hid/hidcommandtext_p.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kBufferSize = HidCommandText::kMaxValues;
constexpr int kReadTimeoutMs = 50;
constexpr auto kLockWait = std::chrono::milliseconds(500);
// A command is answered by one or two reports: more means a device that floods.
constexpr int kMaxReplyReports = 16;
// A device that never falls silent holds the process's transaction lock no longer than this.
constexpr auto kMaxReplyTime = std::chrono::milliseconds(1000);

// The non-recursive lock that serialises the HID transactions of this process. The
// wait is measured on the monotonic clock, so a change of the wall clock neither
// shortens nor stretches it.
class TransactionLock
{
public:
    bool tryLockFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (!m_released.wait_for(guard, timeout, [this] { return !m_held; }))
            return false;
        m_held = true;
        return true;
    }

    void unlock()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_held = false;
        }
        m_released.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
};

TransactionLock &transactionLock()
{
    static TransactionLock lock;
    return lock;
}

struct DeviceFilter {
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    unsigned short usagePage = 0;
};

DeviceFilter readFilter(const QByteArray &deviceText, const QByteArray &selector)
{
    DeviceFilter filter;
    std::sscanf(deviceText.constData(), "%4hx/%4hx", &filter.vendorId, &filter.productId);
    std::sscanf(selector.constData(), "%4hx", &filter.usagePage);
    return filter;
}

hid_device *openDevice(const DeviceFilter &filter)
{
    if (filter.vendorId != 0 && filter.productId != 0 && filter.usagePage == 0)
        return hid_open(filter.vendorId, filter.productId, nullptr);

    // Walk the whole list: when several interfaces match, the last one listed wins.
    QByteArray path;
    hid_device_info *devices = hid_enumerate(filter.vendorId, filter.productId);
    for (const hid_device_info *info = devices; info != nullptr; info = info->next) {
        if (filter.vendorId != 0 && info->vendor_id != filter.vendorId)
            continue;
        if (filter.productId != 0 && info->product_id != filter.productId)
            continue;
        if (filter.usagePage != 0 && info->usage_page != filter.usagePage)
            continue;
        if (info->path != nullptr)
            path = info->path;
    }
    hid_free_enumeration(devices);
    if (path.isEmpty())
        return nullptr;
    return hid_open_path(path.constData());
}

void appendReport(QByteArray &reply, const unsigned char *report, int length)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < length; ++i) {
        reply.append(' ');
        reply.append(digits[report[i] >> 4]);
        reply.append(digits[report[i] & 0x0F]);
    }
}

} // namespace

QString sendHidCommand(const QByteArray &deviceText, const QByteArray &selector,
                       const QByteArray &commandText, qint32 reportLength)
{
    TransactionLock &lock = transactionLock();
    if (!lock.tryLockFor(kLockWait))
        return QString();
    const QByteArray reply = hidTransaction(deviceText, selector, commandText, reportLength);
    lock.unlock();
    return QString::fromUtf8(reply);
}

QByteArray hidTransaction(QByteArray deviceText, QByteArray selector, QByteArray commandText,
                          qint32 reportLength)
{
    // A negative length cannot describe a report; the buffer bounds the positive ones.
    if (reportLength < 0)
        return QByteArray();
    if (reportLength > kBufferSize)
        reportLength = kBufferSize;

    unsigned char report[kBufferSize];
    std::memset(report, 0, sizeof report);

    hid_device *device = openDevice(readFilter(deviceText, selector));
    if (device == nullptr)
        return QByteArray();

    const int count = HidCommandText::parse(commandText, report);
    if (count == 0) {
        hid_close(device);
        return QByteArray();
    }

    const int length = reportLength == 0 ? count : reportLength;
    hid_write(device, report, static_cast<size_t>(length));

    // Before the first read the buffer still holds the command: a device that answers
    // fewer bytes leaves the command's tail visible in the first rendered report.
    QByteArray reply;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + kMaxReplyTime;
    for (int reports = 0; reports < kMaxReplyReports; ++reports) {
        // The last read waits no longer than the time left.
        const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int timeoutMs = static_cast<int>(std::min<long long>(kReadTimeoutMs, leftMs));
        if (timeoutMs <= 0 || hid_read_timeout(device, report, static_cast<size_t>(length), timeoutMs) <= 0)
            break;
        appendReport(reply, report, length);
        std::memset(report, 0, static_cast<size_t>(length));
    }

    hid_close(device);
    hid_exit();
    return reply;
}

QString hexByteText(uint value)
{
    return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

QByteArray hexByteString(uint value)
{
    return "0x" + QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

qint32 hexToInt(const QString &text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok, 16);
    return ok ? value : 0;
}
