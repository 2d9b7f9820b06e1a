#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

// The parts of a multipart/form-data request body in the order they are sent: text
// fields (any bytes) and files, which are opened when added and streamed from there.
class MultipartForm
{
public:
    struct Part
    {
        QByteArray name;
        // A field's bytes; unused for a file.
        QByteArray value;
        // A file part's open file and its size; null for a field.
        std::unique_ptr<QFile> file;
        qint64 fileSize = 0;
        QByteArray fileName;
        QByteArray contentType;
    };

    void addField(const QByteArray &name, const QByteArray &value);
    // Opens the file at path for a file part; false, adding nothing, when it cannot be
    // opened or its size read. What is sent is the file opened here.
    bool addFile(const QByteArray &name, const QString &path, const QByteArray &fileName,
                 const QByteArray &contentType);

    const std::vector<Part> &parts() const { return m_parts; }

private:
    std::vector<Part> m_parts;
};
