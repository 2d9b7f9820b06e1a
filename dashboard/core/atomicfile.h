#pragma once

#include <QByteArray>
#include <QString>

// Writes through a temporary file that replaces the old one only when complete, so
// an interrupted save leaves the old file or the new one, never a part. On failure
// the reason goes to errorString when one is given.
bool writeFileAtomically(const QString &path, const QByteArray &contents, QString *errorString = nullptr);
