// Runs one Qt Quick test file (-input <file>) against the setup program's pages: the
// program's own engine set-up on the real controller in uninstall mode, whose worker
// only reports (fakeinstallationprocess.h). The test file reaches the controller as
// "mainController" and the test's levers as "hooks". Any QML warning fails the run.

#include "dataminingmgr.h"
#include "fakeinstallationprocess.h"
#include "installationcontroller.h"
#include "installerscene.h"

#include <QApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <cstdio>
#include <memory>

namespace {

// What the pages did to the world outside, and the worker's script.
class Hooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int exits MEMBER m_exits NOTIFY changed)
    Q_PROPERTY(int workerRuns READ workerRuns NOTIFY changed)

public:
    explicit Hooks(FakeInstallationProcess *worker)
        : m_worker(worker)
    {
    }

    Q_INVOKABLE void setMode(int mode) { InstallationController::instance()->setMode(mode); }
    Q_INVOKABLE void setWorkerResult(int result) { m_worker->result = result; }
    int workerRuns() const { return m_worker->runs.load(); }
    void countExit()
    {
        ++m_exits;
        emit changed();
    }

signals:
    void changed();

private:
    FakeInstallationProcess *m_worker;
    int m_exits = 0;
};

class PageSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
            for (const QQmlError &warning : warnings)
                m_warnings.append(warning.toString());
        });
        qputenv("AppData", m_folder.filePath(QStringLiteral("appdata")).toUtf8());
        qputenv("LocalAppData", m_folder.filePath(QStringLiteral("cache")).toUtf8());
        qputenv("PELLIX_SYSTEM_ROOT", m_folder.filePath(QStringLiteral("root")).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toUtf8());
        InstallerScene::loadFonts();

        m_controller.reset(InstallationController::instance(InstallationController::ModeUninstall));
        m_controller->attachWorker(&m_worker);
        m_hooks = std::make_unique<Hooks>(&m_worker);
        InstallationController::Environment &environment = m_controller->environment();
        environment.exit = [this] { m_hooks->countExit(); };
        environment.openUrl = [](const QUrl &) { return true; };
        environment.startDetached = [](const QString &) { return true; };
        environment.chooseDirectory = [](const QString &, const QString &) { return QString(); };
        new InstallerScene(*engine, m_controller.get(), DataMiningMgr::instance(), true);
        engine->rootContext()->setContextProperty(QStringLiteral("hooks"), m_hooks.get());
    }

    void cleanupTestCase() { m_worker.finish(); }

public:
    ~PageSetup() override
    {
        m_worker.finish();
        m_controller.reset();
    }

    QString warnings() const { return m_warnings.join(QLatin1Char('\n')); }

private:
    QStringList m_warnings;
    QTemporaryDir m_folder;
    FakeInstallationProcess m_worker;
    std::unique_ptr<InstallationController> m_controller;
    std::unique_ptr<Hooks> m_hooks;
};

} // namespace

int main(int argc, char **argv)
{
    // The folder dialog of the controller needs a QApplication, as in the program.
    QApplication app(argc, argv);
    int failures = 0;
    QString warnings;
    {
        PageSetup setup;
        failures = quick_test_main_with_setup(argc, argv, "tst_installerqml", nullptr, &setup);
        warnings = setup.warnings();
    }
    if (!warnings.isEmpty()) {
        std::fprintf(stderr, "FAIL: warnings were written:\n%s\n", qPrintable(warnings));
        return failures + 1;
    }
    return failures;
}

#include "tst_installerqml.moc"
