// pellix-simctl: reads the live state of a virtual Pellix machine and injects
// faults and events into it.

#include "simclient.h"
#include "simwire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void usage()
{
    std::printf("usage: pellix-simctl [--socket PATH] COMMAND\n"
                "  show                 the live state, readable\n"
                "  watch                show, once a second, until interrupted\n"
                "  any other command is sent to the machine as it stands; 'help' lists them\n");
}

// Builds one controller's text from its JSON. A missing key does not fail: Qt then yields 0, false
// or an empty string. The name picks the middle part, and any name other than lighting or velmora
// is shown with its initialisation count.
QString describeController(const QString &name, const QJsonObject &c)
{
    QStringList parts;
    // The negative width pads the name on the right to ten characters, which lines up the product
    // ids below each other.
    parts << QStringLiteral("%1 %2").arg(name, -10).arg(c.value(QStringLiteral("productId")).toString());
    parts << (c.value(QStringLiteral("plugged")).toBool() ? QStringLiteral("plugged") : QStringLiteral("UNPLUGGED"));
    if (c.contains(QStringLiteral("firmware")))
        parts << QStringLiteral("fw %1").arg(c.value(QStringLiteral("firmware")).toString());
    if (name == QLatin1String("lighting")) {
        parts << QStringLiteral("effect %1 brightness %2 colour %3 warning %4")
                     .arg(c.value(QStringLiteral("effect")).toInt())
                     .arg(c.value(QStringLiteral("brightness")).toInt())
                     .arg(c.value(QStringLiteral("color")).toString(), c.value(QStringLiteral("warningName")).toString());
    } else if (name == QLatin1String("velmora")) {
        const QJsonObject report = c.value(QStringLiteral("temperatureReport")).toObject();
        // The abnormal byte is printed as two hex digits, so 10 appears as 0a; the other numbers
        // are decimal.
        parts << QStringLiteral("mode %1%2 abnormal %3 temperature reports %4 (gpu %5, cpu %6)")
                     .arg(c.value(QStringLiteral("mode")).toInt())
                     .arg(c.value(QStringLiteral("runsUploadedCurves")).toBool() ? QStringLiteral(" uploaded curves")
                                                                                 : QString())
                     .arg(c.value(QStringLiteral("abnormal")).toInt(), 2, 16, QLatin1Char('0'))
                     .arg(report.value(QStringLiteral("count")).toInt())
                     .arg(report.value(QStringLiteral("gpu")).toInt())
                     .arg(report.value(QStringLiteral("cpu")).toInt());
    } else {
        parts << QStringLiteral("initialisations %1").arg(c.value(QStringLiteral("initialisations")).toInt());
    }
    // Fault, stall and slow appear only when set, which keeps the line of an undisturbed
    // controller short.
    const QString fault = c.value(QStringLiteral("fault")).toString();
    if (fault != QLatin1String("none"))
        parts << QStringLiteral("fault %1").arg(fault);
    if (c.value(QStringLiteral("stallMs")).toInt() > 0)
        parts << QStringLiteral("stall %1 ms").arg(c.value(QStringLiteral("stallMs")).toInt());
    if (c.value(QStringLiteral("slowMs")).toInt() > 0)
        parts << QStringLiteral("slow %1 ms").arg(c.value(QStringLiteral("slowMs")).toInt());
    parts << QStringLiteral("commands %1").arg(c.value(QStringLiteral("commands")).toInt());
    QString text = QStringLiteral("  ") + parts.join(QStringLiteral("  "));
    // Only the final entry of the list is shown, on a line of its own.
    const QJsonArray recent = c.value(QStringLiteral("recent")).toArray();
    if (!recent.isEmpty())
        text += QStringLiteral("\n      last: ") + recent.last().toString();
    return text;
}

// Turns the whole state object into text, ending each line with a newline so that the caller can
// print it unchanged.
QString render(const QJsonObject &state)
{
    QString text = QStringLiteral("Pellix virtual machine: %1   simulated time %2 s%3\n")
                       .arg(state.value(QStringLiteral("machine")).toString())
                       .arg(state.value(QStringLiteral("clock")).toDouble(), 0, 'f', 1)
                       .arg(state.value(QStringLiteral("asleep")).toBool() ? QStringLiteral("   ASLEEP") : QString());
    // The lower-case name is the JSON key and its upper-case form the label. Temperatures take six
    // columns with one decimal, so 47.5 and 101.2 line up.
    for (const char *side : {"cpu", "gpu"}) {
        const QJsonObject s = state.value(QLatin1String(side)).toObject();
        text += QStringLiteral("%1  %2 °C%3  load %4 %  pump %5 rpm\n")
                    .arg(QString::fromLatin1(side).toUpper())
                    .arg(s.value(QStringLiteral("temperature")).toDouble(), 6, 'f', 1)
                    .arg(s.value(QStringLiteral("pinned")).toBool() ? QStringLiteral(" (held)") : QString())
                    .arg(s.value(QStringLiteral("load")).toInt())
                    .arg(s.value(QStringLiteral("pump")).toInt());
    }
    QStringList fans;
    for (const QJsonValue &value : state.value(QStringLiteral("fans")).toArray()) {
        const QJsonObject fan = value.toObject();
        fans << QStringLiteral("%1 %2").arg(fan.value(QStringLiteral("label")).toString())
                    .arg(fan.value(QStringLiteral("rpm")).toInt());
    }
    text += QStringLiteral("Fans (rpm): ") + fans.join(QStringLiteral(", ")) + QLatin1Char('\n');
    const QJsonObject gpu = state.value(QStringLiteral("graphicsCard")).toObject();
    text += QStringLiteral("Graphics card: %1\n")
                .arg(gpu.value(QStringLiteral("present")).toBool() ? gpu.value(QStringLiteral("name")).toString()
                                                                   : QStringLiteral("none"));
    text += QStringLiteral("Controllers:\n");
    const QJsonObject controllers = state.value(QStringLiteral("controllers")).toObject();
    // QJsonObject keeps its keys sorted, so the controllers come in the same order at each refresh
    // of watch.
    for (auto it = controllers.begin(); it != controllers.end(); ++it)
        text += describeController(it.key(), it.value().toObject()) + QLatin1Char('\n');
    return text;
}

// Returns false only when the request itself fails. A reply that does not parse as a JSON object
// leaves an empty state and still returns true.
bool fetchState(QJsonObject *state)
{
    std::string reply;
    if (!SimClient::control("state", &reply))
        return false;
    *state = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
    return true;
}

// Returns the exit status as well, so that main can report and leave in one statement.
int noMachine()
{
    std::fprintf(stderr, "pellix-simctl: no virtual machine answers on %s\n", SimWire::socketPath().c_str());
    return 1;
}

} // namespace

// Exits with 0 on success or help, 1 when no machine answers or the reply is an error, and 2 when
// no command is given.
int main(int argc, char *argv[])
{
    int first = 1;
    // The option counts only as the first argument and with a path after it; anywhere else it
    // becomes part of the command.
    if (argc > 2 && std::string(argv[1]) == "--socket") {
        // Set before the first request, so that the socket lookup can see it; the final 1 replaces
        // a value inherited from the shell.
        setenv("PELLIX_SIM_SOCKET", argv[2], 1);
        first = 3;
    }
    // The count is tested first, so argv[first] is not read when no command was given.
    if (first >= argc || std::string(argv[first]) == "--help" || std::string(argv[first]) == "-h") {
        usage();
        return first >= argc ? 2 : 0;
    }
    std::string command = argv[first];
    // Joins the words with single spaces, so the machine receives one line and cannot tell how the
    // shell had quoted the arguments.
    for (int i = first + 1; i < argc; ++i)
        command += std::string(" ") + argv[i];

    if (command == "show" || command == "watch") {
        const bool watch = command == "watch";
        const bool terminal = isatty(STDOUT_FILENO) != 0;
        // The body runs once for show. For watch it repeats until a fetch fails, which exits with
        // 1, or a signal ends the process.
        do {
            QJsonObject state;
            if (!fetchState(&state))
                return noMachine();
            // Only a terminal gets the escape codes that move the cursor home and clear the
            // screen. Output to a pipe or file gets a blank line between snapshots instead.
            if (watch && terminal)
                std::fputs("\033[H\033[2J", stdout);
            std::fputs(render(state).toUtf8().constData(), stdout);
            if (watch && !terminal)
                std::fputs("\n", stdout);
            // Output to a pipe is buffered in blocks, so without the flush a reader would get the
            // snapshots late and in bursts.
            std::fflush(stdout);
            if (watch)
                std::this_thread::sleep_for(std::chrono::seconds(1));
        } while (watch);
        return 0;
    }

    std::string reply;
    if (!SimClient::control(command, &reply))
        return noMachine();
    std::fputs(reply.c_str(), stdout);
    if (reply.empty() || reply.back() != '\n')
        std::fputs("\n", stdout);
    // Matches only at the very start of the reply, so a reply that mentions "error:" further on
    // still exits with 0.
    return reply.rfind("error:", 0) == 0 ? 1 : 0;
}
