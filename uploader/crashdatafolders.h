#pragma once

#include <QString>

// Where the uploader keeps its own files: beside the crash report database's default
// folder, "<local application data>/Vorlant/CrashData" (CrashDatabase::defaultPath()
// knows the platform's local application data folder).

// "<crash data>/logs": the uploader's daily logs.
QString crashLogFolder();

// "<crash data>/archives": the zip archives of the pending reports, kept between runs.
QString crashArchiveFolder();

// Makes the archive folder (and its parents) when missing, the folder itself with access
// for the user alone (0700); true when it is then such a folder (ReportFiles::
// makePrivateFolder): a folder there that is not private is refused, never written to.
bool makeArchiveFolder(const QString &path);
