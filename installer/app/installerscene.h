#pragma once

#include <QObject>
#include <QString>

class DataMiningMgr;
class InstallationController;
class QQmlEngine;

// What the setup program's pages find in their engine: the style singleton "AppStyle",
// the controller's type for its enumerations, the context properties "mainController",
// "dataMiningMgr" and "BUILD_UNINSTALLER", the fonts, and a retranslation of every text
// when the language changes. The program and the page tests set up their engines here.
class InstallerScene : public QObject
{
    Q_OBJECT

public:
    InstallerScene(QQmlEngine &engine, InstallationController *controller, DataMiningMgr *dataMining,
                   bool isUninstallerBuild);

    // Loads the pages' fonts into the application; once per process, before any page.
    static void loadFonts();

    static constexpr const char *kMainUrl = "qrc:/main.qml";
};
