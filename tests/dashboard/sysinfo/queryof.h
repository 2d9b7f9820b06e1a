#pragma once

#include "sysinfo/powershellqueries.h"

#include <QtGlobal>

// The single-value query of that key; a key without one is a fault in the test.
inline PowerShellQueries::SingleValueQuery queryOf(const QString &key)
{
    const QVector<PowerShellQueries::SingleValueQuery> queries = PowerShellQueries::singleValueQueries();
    for (const PowerShellQueries::SingleValueQuery &query : queries) {
        if (query.key == key)
            return query;
    }
    qFatal("no query for %s", qPrintable(key));
}
