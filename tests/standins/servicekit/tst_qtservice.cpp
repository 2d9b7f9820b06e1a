/*
 * Tests a service class by running its command line, start-up and remote control in-process
 * against a fake system. FakeSystem supplies the callbacks and paths the service works with,
 * records what passes through them, and keeps the unit file in a temporary directory. Arguments
 * holds the argv that KitService hands to its base class, and KitService logs which hooks were
 * called. A test builds these in that order, passes the fake to setSystem, calls exec, and then
 * compares the exit code with the recorded text, calls, hooks and files.
 */
#include "qtservicebase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// The unit file path and the expected systemctl calls spell this name out as KitTest.service, so
// they have to change together with it.
const QString kName = QStringLiteral("KitTest");
const QString kProgram = QStringLiteral("/opt/kit/KitTest");

// A system without systemd unless told otherwise: every systemctl call fails except
// the sub-commands given an exit code.
struct FakeSystem {
    // Keyed by the first systemctl argument, so "enable" covers "enable KitTest.service". A
    // sub-command without an entry returns 1.
    QMap<QString, int> exitCodes;
    QStringList calls;
    QByteArray out;
    QByteArray err;
    // Requested waits in milliseconds. They are only recorded, so a test of a retry loop takes no
    // real time.
    QVector<int> sleeps;
    QTemporaryDir root;

    // The callbacks capture this object's address, so the FakeSystem has to stay in place and
    // outlive any service or controller that holds the returned value. The tests ensure this by
    // declaring the fake before them.
    QtServiceSystem system()
    {
        QtServiceSystem fake;
        fake.run = [this](const QString &program, const QStringList &arguments) {
            calls.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            return exitCodes.value(arguments.value(0), 1);
        };
        fake.executablePath = kProgram;
        fake.unitDirectory = root.filePath(QStringLiteral("etc/systemd/system"));
        fake.sleep = [this](int milliseconds) { sleeps.append(milliseconds); };
        fake.startedByServiceManager = false;
        fake.printOut = [this](const QByteArray &text) { out += text; };
        fake.printError = [this](const QByteArray &text) { err += text; };
        return fake;
    }

    QString unitFile() const { return root.filePath(QStringLiteral("etc/systemd/system/KitTest.service")); }

    // Creates an empty unit file, since its presence is what the tests mean by installed. A
    // failing QVERIFY here leaves only this function; the calling test goes on.
    void install()
    {
        // Opening a file for writing does not create missing directories, so the path below the
        // temporary root has to exist first.
        QVERIFY(QDir().mkpath(QFileInfo(unitFile()).path()));
        QFile file(unitFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
};

// An argument vector that lives as long as the object.
struct Arguments {
    explicit Arguments(const QStringList &arguments)
    {
        for (const QString &argument : arguments)
            storage.push_back(argument.toLocal8Bit());
        // Pointers are taken in a second loop, once storage has stopped growing. The non-const
        // reference makes data() return a writable buffer owned by the stored element.
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        // By C convention argv[argc] is null. For two arguments argv holds three entries while
        // argc() returns 2.
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(storage.size()); }

    std::vector<QByteArray> storage;
    std::vector<char *> argv;
};

// A service whose application is the test's own; it records the hooks called.
class KitService : public QtServiceBase
{
public:
    // The base class receives a raw pointer into the Arguments object, which therefore has to be
    // declared before the service and outlive it.
    KitService(Arguments &arguments, const QString &name)
        : QtServiceBase(arguments.argc(), arguments.argv.data(), name)
    {
    }

    QStringList applicationArguments;
    QStringList hooks;
    // Run by the start hook; while set, the application runs until a command arrives.
    std::function<void()> onStart;

protected:
    // The hook is logged before onStart runs, so hooks already has an entry when a thread started
    // there begins to send.
    void start() override
    {
        hooks.append(QStringLiteral("start"));
        if (onStart)
            onStart();
    }
    void pause() override { hooks.append(QStringLiteral("pause")); }
    void resume() override { hooks.append(QStringLiteral("resume")); }
    void processCommand(int code) override { hooks.append(QStringLiteral("command %1").arg(code)); }
    // Creates no application object, because the test's main already made the QCoreApplication and
    // a process can have only one. It records the arguments that are left when the service hands
    // them over.
    void createApplication(int &argc, char **argv) override
    {
        for (int i = 0; i < argc; ++i)
            applicationArguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // Processes events at least once. Without onStart the condition stops at its first operand, so
    // one round is enough and hooks.last() is not evaluated. With onStart the loop needs the start
    // entry in hooks, since last() requires a non-empty list, and it runs until the newest hook is
    // a command or ten seconds have passed, so a lost command fails the test instead of hanging
    // it.
    int executeApplication() override
    {
        QElapsedTimer elapsed;
        elapsed.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (onStart && !hooks.last().startsWith(QLatin1String("command")) && elapsed.elapsed() < 10000);
        // A value other than 0 and 1 lets the tests recognise that exec() returned the
        // application's own result.
        return 7;
    }
};

} // namespace

// Qt Test runs the private slots as test functions and calls a slot ending in _data first, to fill
// the table for the slot of the same name.
class tst_QtService : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void installWritesTheUnit();
    void installRefusesUnsafeValues_data();
    void installRefusesUnsafeValues();
    void usageListsEveryOption();
    void foregroundRunDropsTheOption();
    void systemdStartRunsTheService();
    void controlReachesTheRunningService();
};

// Each row gives a command line, the state before it, and the exact output, ordered systemctl
// calls and unit file state expected afterwards. An empty "working" column means that systemctl
// fails throughout, as on a system without systemd.
void tst_QtService::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("working");   // systemctl sub-commands that succeed, "name=code"
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("installedAfter");

    const QString stop = QStringLiteral("systemctl stop KitTest.service");
    const QString active = QStringLiteral("systemctl is-active --quiet KitTest.service");

    QTest::newRow("-i") << QStringList{kProgram, "-i"} << false << "daemon-reload=0 enable=0"
                        << "The service KitTest has been installed under: /opt/kit/KitTest\n" << ""
                        << QStringList{"systemctl daemon-reload", "systemctl enable KitTest.service"} << true;
    QTest::newRow("-install without systemd")
        << QStringList{kProgram, "-install"} << false << "" << ""
        << "The service KitTest could not be installed\n" << QStringList{"systemctl daemon-reload"} << false;
    // The reload succeeds but enable returns 1. The unit file must be gone afterwards, so a failed
    // installation leaves nothing behind.
    QTest::newRow("-i when enabling fails")
        << QStringList{kProgram, "-i"} << false << "daemon-reload=0" << ""
        << "The service KitTest could not be installed\n"
        << QStringList{"systemctl daemon-reload", "systemctl enable KitTest.service"} << false;
    QTest::newRow("-i already installed") << QStringList{kProgram, "-i"} << true << "daemon-reload=0 enable=0" << ""
                                          << "The service KitTest is already installed\n" << QStringList{} << true;

    QTest::newRow("-u") << QStringList{kProgram, "-u"} << true << "disable=0 daemon-reload=0"
                        << "The service KitTest has been uninstalled.\n" << ""
                        << QStringList{"systemctl disable KitTest.service", "systemctl daemon-reload"} << false;
    // When disable fails, the unit file has to stay and no reload may follow.
    QTest::newRow("-uninstall without systemd")
        << QStringList{kProgram, "-uninstall"} << true << "" << ""
        << "The service KitTest could not be uninstalled\n" << QStringList{"systemctl disable KitTest.service"}
        << true;
    QTest::newRow("-u not installed") << QStringList{kProgram, "-u"} << false << "disable=0" << ""
                                      << "The service KitTest is not installed\n" << QStringList{} << false;

    QTest::newRow("-v") << QStringList{kProgram, "-v"} << false << ""
                        << "The service\n\tKitTest\n\t/opt/kit/KitTest\n\nis not installed and not running\n\n" << ""
                        << QStringList{active} << false;
    // The path shown is the one typed on the command line, "./KitTest", and not the fake's
    // executablePath.
    QTest::newRow("-version running") << QStringList{"./KitTest", "-version"} << true << "is-active=0"
                                      << "The service\n\tKitTest\n\t./KitTest\n\nis installed and running\n\n" << ""
                                      << QStringList{active} << true;

    QTest::newRow("-t without systemd") << QStringList{kProgram, "-t"} << true << "" << ""
                                        << "The service could not be stopped.\n" << QStringList{stop} << true;
    // Here is-active falls back to exit code 1, meaning not running, so a single check ends the
    // wait without a sleep.
    QTest::newRow("-terminate stops") << QStringList{kProgram, "-terminate"} << true << "stop=0" << "" << ""
                                      << QStringList{stop, active} << true;
    // The unit stays active, so ten checks follow the stop call, eleven calls in all, before the
    // failure is reported.
    QTest::newRow("-t still running")
        << QStringList{kProgram, "-t"} << true << "stop=0 is-active=0" << ""
        << "The service could not be stopped.\n"
        << QStringList{stop, active, active, active, active, active, active, active, active, active, active}
        << true;

    // These control options expect exit code 0, no output and no systemctl call, although no
    // service is running to receive them.
    QTest::newRow("-p") << QStringList{kProgram, "-p"} << true << "" << "" << "" << QStringList{} << true;
    QTest::newRow("-resume") << QStringList{kProgram, "-resume"} << true << "" << "" << "" << QStringList{} << true;
    QTest::newRow("-c 200") << QStringList{kProgram, "-c", "200"} << true << "" << "" << "" << QStringList{} << true;
    QTest::newRow("-command without a number")
        << QStringList{kProgram, "-command"} << true << "" << "" << "" << QStringList{} << true;

    QTest::newRow("no argument") << QStringList{kProgram} << true << "start=0" << "" << ""
                                 << QStringList{"systemctl start KitTest.service"} << true;
    QTest::newRow("no argument, start fails") << QStringList{kProgram} << true << "" << ""
                                              << "The service KitTest could not start\n"
                                              << QStringList{"systemctl start KitTest.service"} << true;
    // The start call would succeed here, but without a unit file it must not even be tried.
    QTest::newRow("unknown argument, not installed") << QStringList{kProgram, "-x"} << false << "start=0" << ""
                                                     << "The service KitTest could not start\n" << QStringList{}
                                                     << false;
    QTest::newRow("unknown argument") << QStringList{kProgram, "-x", "y"} << true << "start=0" << "" << ""
                                      << QStringList{"systemctl start KitTest.service"} << true;
}

void tst_QtService::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, installed);
    QFETCH(QString, working);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, calls);
    QFETCH(bool, installedAfter);

    FakeSystem fake;
    // For example "stop=0 is-active=0" becomes the entries stop with 0 and is-active with 0.
    // Skipping empty parts keeps an empty column from adding an entry with an empty name.
    for (const QString &entry : working.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        fake.exitCodes.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1).toInt());
    if (installed)
        fake.install();

    Arguments argv(arguments);
    KitService service(argv, kName);
    // Set for the whole table, so the terminate rows also show that the option still calls
    // systemctl stop under this flag.
    service.setServiceFlags(QtServiceBase::CannotBeStopped);
    service.setSystem(fake.system());
    const int result = service.exec();

    QCOMPARE(QString::fromLocal8Bit(fake.out), out);
    QCOMPARE(QString::fromLocal8Bit(fake.err), err);
    QCOMPARE(fake.calls, calls);
    QCOMPARE(QFile::exists(fake.unitFile()), installedAfter);
    // The exit code is 0 exactly when nothing was printed as an error.
    QCOMPARE(result == 0, err.isEmpty());
    // None of these command lines may run the service inside the calling process.
    QVERIFY(service.hooks.isEmpty());
    // Only the "-t still running" row has more than two calls. It expects ten waits of 200 ms, two
    // seconds in total; the other rows expect an empty list.
    QCOMPARE(fake.sleeps, QVector<int>(calls.count() > 2 ? 10 : 0, 200));
}

void tst_QtService::installWritesTheUnit()
{
    FakeSystem fake;
    fake.exitCodes = {{"daemon-reload", 0}, {"enable", 0}};
    // The account carries a domain prefix, and the expected unit names only the part after the
    // backslash, User=kitrunner.
    Arguments argv({kProgram, "-i", "DOMAIN\\kitrunner", "secret-password"});
    KitService service(argv, kName);
    service.setServiceDescription(QStringLiteral("Kit test 100%."));
    service.setServiceFlags(QtServiceBase::CannotBeStopped);
    QtServiceSystem system = fake.system();
    // The blank, quotes and dollar sign each need treatment in ExecStart: the path is quoted,
    // inner quotes get a backslash, and the dollar is doubled because systemd expands variables
    // there. The percent sign in the description is doubled for a similar reason, as it starts a
    // specifier.
    system.executablePath = QStringLiteral("/opt/my kit/Kit\"Test\"$HOME");
    service.setSystem(system);
    QCOMPARE(service.exec(), 0);

    QFile unit(fake.unitFile());
    QVERIFY(unit.open(QIODevice::ReadOnly));
    const QByteArray text = unit.readAll();
    // The whole text is compared, so an added, missing or reordered line fails the test.
    QCOMPARE(text, QByteArray("[Unit]\n"
                              "Description=Kit test 100%%.\n"
                              "RefuseManualStop=yes\n"
                              "\n"
                              "[Service]\n"
                              "ExecStart=\"/opt/my kit/Kit\\\"Test\\\"$$HOME\"\n"
                              "Restart=always\n"
                              "RestartSec=5\n"
                              "User=kitrunner\n"
                              "\n"
                              "[Install]\n"
                              "WantedBy=multi-user.target\n"));
    QVERIFY(!text.contains("secret"));
}

void tst_QtService::installRefusesUnsafeValues_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("installs");

    QTest::newRow("local system") << ".\\LocalSystem" << kProgram << true;
    QTest::newRow("plain user") << "kitrunner" << kProgram << true;
    // Unit files are read line by line, so this value written as it stands would add a second
    // User= line.
    QTest::newRow("line break in the account") << "kit\nUser=root" << kProgram << false;
    QTest::newRow("upper case and blank") << "Kit Runner" << kProgram << false;
    QTest::newRow("line break in the path") << "" << "/opt/kit\nExecStartPre=/bin/sh" << false;
}

void tst_QtService::installRefusesUnsafeValues()
{
    QFETCH(QString, account);
    QFETCH(QString, executable);
    QFETCH(bool, installs);

    FakeSystem fake;
    // Both systemctl calls succeed, so a refusal can come only from the account or the path.
    fake.exitCodes = {{"daemon-reload", 0}, {"enable", 0}};
    Arguments argv({kProgram, "-i", account});
    KitService service(argv, kName);
    QtServiceSystem system = fake.system();
    system.executablePath = executable;
    service.setSystem(system);
    QCOMPARE(service.exec() == 0, installs);
    QCOMPARE(QFile::exists(fake.unitFile()), installs);
    if (!installs)
        QCOMPARE(fake.err, QByteArray("The service KitTest could not be installed\n"));
}

void tst_QtService::usageListsEveryOption()
{
    FakeSystem fake;
    for (const char *option : {"-h", "-help"}) {
        // The fake is shared by both spellings, so the first round's usage text must not satisfy
        // the checks of the second. Errors and calls are not cleared and have to stay empty across
        // both.
        fake.out.clear();
        Arguments argv({kProgram, option});
        KitService service(argv, kName);
        service.setSystem(fake.system());
        QCOMPARE(service.exec(), 0);
        for (const char *listed : {"-i(nstall) [account] [password]", "-u(ninstall)", "-e(xec)", "-t(erminate)",
                                   "-p(ause)", "-r(esume)", "-c(ommand) num", "-v(ersion)", "-h(elp)"})
            QVERIFY2(fake.out.contains(listed), listed);
        QVERIFY(fake.err.isEmpty());
        QVERIFY(fake.calls.isEmpty());
    }
}

void tst_QtService::foregroundRunDropsTheOption()
{
    FakeSystem fake;
    Arguments argv({kProgram, "-e", "--extra"});
    // The process id keeps the names of test programs running at the same time apart.
    KitService service(argv, kName + QString::number(QCoreApplication::applicationPid()));
    service.setSystem(fake.system());
    QCOMPARE(service.exec(), 7);
    QCOMPARE(service.applicationArguments, (QStringList{kProgram, "--extra"}));
    QCOMPARE(service.hooks, QStringList{"start"});
    QVERIFY(fake.calls.isEmpty());
}

void tst_QtService::systemdStartRunsTheService()
{
    FakeSystem fake;
    Arguments argv({kProgram, "-x"});
    KitService service(argv, kName + QString::number(QCoreApplication::applicationPid()));
    QtServiceSystem system = fake.system();
    // With this set, the unknown argument "-x" no longer leads to systemctl start as in the
    // command line table. The service runs in this process and the argument reaches the
    // application unchanged.
    system.startedByServiceManager = true;
    service.setSystem(system);
    QCOMPARE(service.exec(), 7);
    QCOMPARE(service.applicationArguments, (QStringList{kProgram, "-x"}));
    QCOMPARE(service.hooks, QStringList{"start"});
    QVERIFY(fake.calls.isEmpty());
}

void tst_QtService::controlReachesTheRunningService()
{
    // Service and controller have to use the same name, as it is the only thing that connects them
    // here.
    const QString name = kName + QString::number(QCoreApplication::applicationPid());
    FakeSystem fake;
    Arguments argv({kProgram, "-e"});
    KitService service(argv, name);
    service.setServiceFlags(QtServiceBase::CanBeSuspended);
    service.setSystem(fake.system());

    // Another program's controller, as "-p", "-r" and "-c" use it.
    std::thread controller;
    std::atomic<bool> refused{false};
    // Runs inside the start hook, so the controller begins only after the service has started. It
    // needs its own thread because exec() keeps this one busy processing events until a command
    // arrives.
    service.onStart = [&] {
        controller = std::thread([&] {
            QtServiceController control(name, fake.system());
            control.pause();
            control.resume();
            // Code 200 must be rejected and must not reach the hook, where it would also end the
            // application loop early. The following 42 is accepted and ends it.
            refused = !control.sendCommand(200);
            control.sendCommand(42);
        });
    };
    QCOMPARE(service.exec(), 7);
    // Joining first guarantees that the controller has finished with the captured locals and that
    // its result in refused is final.
    controller.join();
    QVERIFY(refused);
    QCOMPARE(service.hooks, (QStringList{"start", "pause", "resume", "command 42"}));
}

QTEST_GUILESS_MAIN(tst_QtService)
#include "tst_qtservice.moc"
