#pragma once

#include <QIODevice>
#include <QSettings>

// The dashboard's settings file format for QSettings: an XML document with the root
// element "settings" holding one element "value" per key, its attribute "name" the
// full key ("SoftwareUpdate/Version") and its text the value. Keys are written in
// sorted order with one tab per indentation level; booleans as true/false, dates as
// yyyy-MM-dd, numbers in decimal. A value that is itself a map becomes a "group"
// element with the same layout inside. Values read back as text and are converted
// when the key is read.
class SettingsXmlFormat
{
public:
    // Registered once per process under the file extension "xml", keys case-sensitive.
    static QSettings::Format format();

    // Groups are read recursively: a file nesting them deeper than this is refused as
    // unreadable rather than running the stack out. The program writes no groups at all.
    static constexpr int kMaxGroupDepth = 32;
    // The program writes a few kilobytes; a file larger than this is refused unread.
    static constexpr qint64 kMaxFileBytes = 256 * 1024;

    // False on any XML error, when groups nest deeper than kMaxGroupDepth, when the file
    // is larger than kMaxFileBytes, or when the document has no "settings" element: the
    // file is then not a settings file of ours and must not be written over.
    static bool read(QIODevice &device, QSettings::SettingsMap &map);
    // False when a value cannot be turned into text.
    static bool write(QIODevice &device, const QSettings::SettingsMap &map);
};
