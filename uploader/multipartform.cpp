/*
 * Collects the parts of a form in the order they are added, each file already open and owned by
 * its part.
 */
#include "multipartform.h"

void MultipartForm::addField(const QByteArray &name, const QByteArray &value)
{
    Part part;
    part.name = name;
    part.value = value;
    m_parts.push_back(std::move(part));
}

bool MultipartForm::addFile(const QByteArray &name, const QString &path, const QByteArray &fileName,
                            const QByteArray &contentType)
{
    auto file = std::make_unique<QFile>(path);
    // A pipe or similar has no fixed size and cannot be rewound, and sending a file part needs
    // both.
    if (!file->open(QIODevice::ReadOnly) || file->isSequential())
        return false;
    const qint64 size = file->size();
    if (size < 0)
        return false;
    Part part;
    part.name = name;
    part.file = std::move(file);
    part.fileSize = size;
    part.fileName = fileName;
    part.contentType = contentType;
    m_parts.push_back(std::move(part));
    return true;
}
