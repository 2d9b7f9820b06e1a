// The process's worker and controller together: the worker's thread reports, the
// controller's properties change on the interface thread only. Runs under
// ThreadSanitizer too.

#include "installerrig.h"

using Controller = InstallationController;

// Checks the controller first on its own, then together with a real removal. Two tests drive the
// setters directly and count the signals; the last one starts the worker's thread and collects
// what reaches this object's event loop. Controller::instance() hands out one shared controller,
// so a test that needs a fresh one depends on the old one having been deleted.
class TestInstallationWorker : public QObject
{
    Q_OBJECT

private slots:
    void controllerSetters();
    void progressRules_data();
    void progressRules();
    void removalReportsToTheInterfaceThread();
};

void TestInstallationWorker::controllerSetters()
{
    Controller *controller = Controller::instance(Controller::ModeUninstall);
    QVERIFY(controller->isUninstall());
    QCOMPARE(controller->version(), QVersionNumber(3, 2, 0));
    QCOMPARE(controller->currentLanguage(), QStringLiteral("en_US"));
    QVERIFY(controller->isDeleteAllSettings());

    // One signal for three calls: the empty string equals the starting value and the repeated path
    // changes nothing.
    QSignalSpy target(controller, &Controller::targetDirChanged);
    controller->setTargetDir(QString());
    controller->setTargetDir("/opt/Vorlant/Pellix Dashboard");
    controller->setTargetDir("/opt/Vorlant/Pellix Dashboard");
    QCOMPARE(target.count(), 1);
    QCOMPARE(controller->targetDir(), QStringLiteral("/opt/Vorlant/Pellix Dashboard"));

    QSignalSpy desktop(controller, &Controller::isCreateDesktopShortcutChanged);
    QSignalSpy language(controller, &Controller::currentLanguageChanged);
    // The flag starts as false and the language as en_US, so the first call for each is silent and
    // only the change to true or de_DE signals.
    controller->setIsCreateDesktopShortcut(false);
    controller->setIsCreateDesktopShortcut(true);
    controller->setCurrentLanguage("en_US");
    controller->setCurrentLanguage("de_DE");
    controller->setCurrentLanguage("de_DE");
    QCOMPARE(desktop.count(), 1);
    QCOMPARE(language.count(), 1);

    // The result and the state signal every time, even unchanged.
    QSignalSpy result(controller, &Controller::finalResultChanged);
    QSignalSpy state(controller, &Controller::installStateChanged);
    controller->setFinalResult(Controller::ERR_NONE);
    controller->setFinalResult(Controller::ERR_NONE);
    controller->setInstallState(Controller::NORMAL);
    QCOMPARE(result.count(), 2);
    QCOMPARE(state.count(), 1);

    // Deletion also has to clear the shared instance, or the next call could not give a new
    // controller in ModeMaintain.
    delete controller;
    QVERIFY(Controller::instance(Controller::ModeMaintain) != nullptr);
    QCOMPARE(Controller::instance()->mode(), int(Controller::ModeMaintain));
    delete Controller::instance();
}

void TestInstallationWorker::progressRules_data()
{
    QTest::addColumn<QVector<double>>("updates");
    QTest::addColumn<QVector<double>>("shown");
    QTest::newRow("falling value ignored") << QVector<double>{0.1, 0.05, 0.2} << QVector<double>{0.1, 0.2};
    // A value above 1 is dropped, not clamped: clamped to 1.0 it would turn the later 0.3 into a
    // falling value.
    QTest::newRow("above 1 ignored") << QVector<double>{1.5, 0.3} << QVector<double>{0.3};
    // 0.4 + 1e-15 is a different double from 0.4, so the setter has to compare with a tolerance.
    QTest::newRow("equal ignored") << QVector<double>{0.4, 0.4, 0.4 + 1e-15, 1.0, 1.0} << QVector<double>{0.4, 1.0};
    QTest::newRow("zero at start ignored") << QVector<double>{0.0, 0.6} << QVector<double>{0.6};
}

void TestInstallationWorker::progressRules()
{
    QFETCH(QVector<double>, updates);
    QFETCH(QVector<double>, shown);
    Controller *controller = Controller::instance(Controller::ModeUninstall);
    QVector<double> seen;
    connect(controller, &Controller::installingProgressChanged, this,
            [&] { seen << controller->installingProgress(); });
    for (double update : qAsConst(updates))
        controller->setInstallingProgress(update);
    QCOMPARE(seen, shown);
    // Progress does not fall, so a controller left at 1.0 by one row would swallow the updates of
    // the next.
    delete controller;
}

void TestInstallationWorker::removalReportsToTheInterfaceThread()
{
    InstallerRig rig;
    rig.setUp();
    {
        TestWorker install(rig, Controller::ModeInstall);
        QCOMPARE(install.run(), int(Controller::ERR_NONE));
    }

    Controller *controller = Controller::instance(Controller::ModeUninstall);
    controller->setTargetDir(rig.target());
    InstallationProcess *worker = InstallationProcess::instance();
    // Set before start(), so the worker thread cannot be reading the timeouts meanwhile.
    worker->timeouts.quitSettle = 0;
    worker->timeouts.selfDeleteWait = 0;

    QThread *interface = QThread::currentThread();
    QVector<double> progress;
    QStringList events;
    bool allOnInterface = true;
    // With this object as context Qt runs the lambdas in its thread, so the lists and the flag
    // need no lock.
    connect(controller, &Controller::installingProgressChanged, this, [&] {
        allOnInterface = allOnInterface && QThread::currentThread() == interface;
        progress << controller->installingProgress();
    });
    connect(controller, &Controller::finalResultChanged, this, [&] {
        allOnInterface = allOnInterface && QThread::currentThread() == interface;
        events << QStringLiteral("result %1").arg(controller->finalResult());
    });
    connect(worker, &QThread::finished, this, [&] {
        allOnInterface = allOnInterface && QThread::currentThread() == interface;
        events << QStringLiteral("finished at %1").arg(controller->installingProgress());
    });

    worker->start();
    // The macro keeps the event loop turning, which queued calls need; blocking in wait() would
    // hold them back.
    QTRY_VERIFY_WITH_TIMEOUT(events.size() == 2, 30000);
    QVERIFY(allOnInterface);
    // The order matters: the result arrives before the thread's end, and progress has reached 1 by
    // then.
    QCOMPARE(events, QStringList({"result 0", "finished at 1"}));
    QCOMPARE(progress, QVector<double>({0.1, 0.2, 0.4, 0.6, 1.0}));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(rig.target()), 10000);
}

QTEST_GUILESS_MAIN(TestInstallationWorker)
#include "tst_installationworker.moc"
