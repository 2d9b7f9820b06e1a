#pragma once

// The results of the crash report database's operations, with the values the uploader
// passes on as its status codes.
enum class CrashDbStatus : int {
    NoError = 0,
    ReportNotFound = 1,
    FileSystemError = 2,
    DatabaseError = 3,
    // another process or thread holds the report
    Busy = 4,
    // the report is no longer pending
    CannotRequestUpload = 5,
};
