/*
 * Turns byte counts of successive requests into one overall percentage and formats a report's size
 * for display.
 */
#include "uploadprogress.h"

#include <algorithm>

int UploadProgress::update(quint64 count)
{
    // With 100 check and 300 archive bytes, counts 100 then 50 make 150 of 400: 37.
    if (count < m_lastBytes)
        m_accumulatedBytes += m_lastBytes;
    m_lastBytes = count;
    const quint64 whole = m_checkBytes + m_totalBytes;
    if (whole == 0)
        return 0;
    return int(std::min<quint64>(100, (m_accumulatedBytes + count) * 100 / whole));
}

QString reportSizeText(quint64 bytes)
{
    constexpr double kStep = 1024;
    double value = double(bytes) / kStep;
    QString unit = QStringLiteral(" KB).");
    if (value > kStep) {
        value /= kStep;
        unit = QStringLiteral(" MB).");
        if (value > kStep) {
            value /= kStep;
            unit = QStringLiteral(" GB).");
        }
    }
    // Fixed notation guarantees a point to cut after: 1.959961 becomes 1.9.
    const QString number = QString::number(value, 'f', 6);
    return QLatin1Char('(') + number.left(number.indexOf(QLatin1Char('.')) + 2) + unit;
}
