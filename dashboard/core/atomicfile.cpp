/*
 * Saves through QSaveFile; a failed open or short write skips commit(), so the existing file is
 * not replaced.
 */
#include "core/atomicfile.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &contents, QString *errorString)
{
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}
