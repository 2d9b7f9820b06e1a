/*
 * Runs the Python crash server as a child process and exchanges files with it in one temporary
 * folder. scenario.json carries the wanted answers in; requests.log, and the body and part files
 * it names, carry the received requests out. start() has to succeed before baseUrl() gives a
 * usable port, since the ports come from the line the script prints. requests() reads the log
 * afresh on each call, so nothing is cached between calls.
 */
#include "crashserver.h"

#include "serverscript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString kScript = QStringLiteral(PELLIX_CRASH_SERVER_SCRIPT);

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QStringList CrashServer::Request::partNames() const
{
    QStringList names;
    for (const Part &each : parts)
        names.append(each.name);
    return names;
}

CrashServer::Part CrashServer::Request::part(const QString &name) const
{
    for (const Part &each : parts) {
        if (each.name == name)
            return each;
    }
    // A part sent without content also has empty data; partNames() tells the two cases apart.
    return Part();
}

CrashServer::CrashServer() = default;

CrashServer::~CrashServer()
{
    // Runs before the members are destroyed, so the server is stopped before m_dir removes the
    // folder it works in.
    stopServerScript(m_process);
}

bool CrashServer::start()
{
    m_ports = startServerScript(m_process, kScript, m_dir.path());
    if (m_ports.isEmpty()) {
        m_error = QStringLiteral("the crash server did not start: ") + m_process.errorString();
        return false;
    }
    return true;
}

QString CrashServer::baseUrl(Listener listener) const
{
    // Indexed by Listener and used as keys into the ports, so the order has to match the enum.
    static const char *const names[] = {"https", "wronghost", "http", "closed"};
    // A missing key gives port 0, as for every listener before start().
    const int port = m_ports.value(QLatin1String(names[listener])).toInt();
    const bool secure = listener == Https || listener == WrongHost;
    return QStringLiteral("%1://127.0.0.1:%2/crashes").arg(secure ? QStringLiteral("https") : QStringLiteral("http")).arg(port);
}

QString CrashServer::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

void CrashServer::setScenario(const QJsonObject &scenario) const
{
    // Replaced whole, so a request never reads half a file.
    QSaveFile file(m_dir.filePath(QStringLiteral("scenario.json")));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(scenario).toJson());
        file.commit();
    }
}

QVector<CrashServer::Request> CrashServer::requests() const
{
    QVector<Request> requests;
    // Without a log this is a single empty line, which the loop skips, so the result is empty.
    const QList<QByteArray> lines = fileBytes(m_dir.filePath(QStringLiteral("requests.log"))).split('\n');
    for (const QByteArray &line : lines) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        // Skips the empty piece after the last newline and a line that is not yet complete JSON.
        if (entry.isEmpty())
            continue;
        Request request;
        request.listener = entry.value(QStringLiteral("listener")).toString();
        request.method = entry.value(QStringLiteral("method")).toString();
        request.path = entry.value(QStringLiteral("path")).toString();
        const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
        for (auto header = headers.begin(); header != headers.end(); ++header)
            request.headers.insert(header.key(), header.value().toString());
        request.chunked = entry.value(QStringLiteral("chunked")).toBool();
        // The log holds the path of the body, not its bytes; an unreadable file gives an empty
        // body.
        request.body = fileBytes(entry.value(QStringLiteral("body")).toString());
        for (const QJsonValue &value : entry.value(QStringLiteral("parts")).toArray()) {
            const QJsonObject part = value.toObject();
            // Filled by position in the order of Part's fields; the first three are all strings,
            // so a swap would still compile.
            request.parts.append({part.value(QStringLiteral("name")).toString(),
                                  part.value(QStringLiteral("filename")).toString(),
                                  part.value(QStringLiteral("type")).toString(),
                                  fileBytes(part.value(QStringLiteral("file")).toString())});
        }
        requests.append(request);
    }
    return requests;
}

void CrashServer::clearRequests() const
{
    QFile::remove(m_dir.filePath(QStringLiteral("requests.log")));
}
