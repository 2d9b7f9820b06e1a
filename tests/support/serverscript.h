#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

// The test servers written in Python (updateserver.py, crashserver.py) run as
// "python3 <script> serve <folder>" and print their ports as one JSON line first.

// Starts the script in process and waits for that line: the ports, or an empty object
// when the server did not start (process.errorString() may tell why).
QJsonObject startServerScript(QProcess &process, const QString &script, const QString &folder);

// Ends a server started by startServerScript, if it still runs.
void stopServerScript(QProcess &process);
