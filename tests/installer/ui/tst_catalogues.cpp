// The translation catalogues in the program's resources: each loads, and every text of
// the pages that has a catalogue entry is translated in each language. A translation
// may equal its source only where the word is the same in that language.

#include <QTranslator>
#include <QtTest>

namespace {

struct Pair
{
    const char *context;
    const char *source;
};

const Pair kPairs[] = {
    {"AppProgressBar", "Progressing"},
    {"ExitPage", "Are you sure you want to cancel?"},
    {"ExitPage", "No"},
    {"ExitPage", "Yes"},
    {"FinishedPage", "%1 only support Windows 10 64bit 21H2 and later."},
    {"FinishedPage", "%1 successful."},
    {"FinishedPage", "%1 was unable to complete the installation."},
    {"FinishedPage", "A network error has occurred. Please try again."},
    {"FinishedPage", "Congratulations!"},
    {"FinishedPage", "Failed to install required components due to some error."},
    {"FinishedPage", "Finish"},
    {"FinishedPage", "Installation"},
    {"FinishedPage", "Uninstallation"},
    {"InstallationController", "Next"},
    {"InstallationController", "Select Target Directory"},
    {"InstallationController", "Select the language to use during the installation:"},
    {"InstallingPage", "Cancel"},
    {"InstallingPage", "Installing..."},
    {"InstallingPage", "Uninstalling..."},
    {"LanguageSelectionPage",
     "By clicking \"Next\" you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6"},
    {"MaintainPage", "Select what you want to do:"},
    {"PrivacyPage", "Before we start"},
    {"PrivacyPage",
     "By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, "
     "to improve our products and services, for support purposes, and as otherwise set forth in our Privacy "
     "Policy."},
    {"PrivacyPage", "Select what you want to do:"},
    {"ScanningPopupDelegate", "Waiting for set up"},
    {"ScanningPopupDelegate", "We are getting ready, this could take several minutes."},
    {"SelectingTargetDirPage", "Browse…"},
    {"SelectingTargetDirPage", "Create Desktop Shortcut"},
    {"SelectingTargetDirPage", "Create Shortcut in Start Menu"},
    {"SelectingTargetDirPage", "Next"},
    {"UninstallPage", "Cancel"},
    {"UninstallPage", "Delete Settings for All Users"},
    {"UninstallPage", "Select if you want to:"},
    {"UninstallPage", "Uninstall"},
};

// Words that stay as they are in a language.
const QHash<QString, QStringList> kSameWords = {
    {QStringLiteral("de_DE"), {QStringLiteral("Installation")}},
    {QStringLiteral("fr_FR"), {QStringLiteral("Installation")}},
    {QStringLiteral("es_ES"), {QStringLiteral("No")}},
    {QStringLiteral("it_IT"), {QStringLiteral("No")}},
};

// The placeholders %1 … %6 that a text holds.
QStringList placeholders(const QString &text)
{
    QStringList found;
    for (int n = 1; n <= 9; ++n) {
        if (text.contains(QLatin1Char('%') + QString::number(n)))
            found << QString::number(n);
    }
    return found;
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void everyPairIsTranslated_data();
    void everyPairIsTranslated();
    void englishIsEmpty();
};

void TestCatalogues::everyPairIsTranslated_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"de_DE", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_PT", "ru_RU", "zh_CN",
                                 "zh_TW"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

void TestCatalogues::everyPairIsTranslated()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n_") + language + QStringLiteral(".qm")));
    for (const Pair &pair : kPairs) {
        const QString source = QString::fromUtf8(pair.source);
        const QString translation = translator.translate(pair.context, pair.source);
        const QString where = QStringLiteral("%1 / %2").arg(QLatin1String(pair.context), source);
        QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(where));
        QVERIFY2(translation != source || kSameWords.value(language).contains(source), qPrintable(where));
        // The pages fill the placeholders: a translation that lost one would drop a link or a name.
        QVERIFY2(placeholders(translation) == placeholders(source), qPrintable(where + QStringLiteral(": ") + translation));
    }
}

void TestCatalogues::englishIsEmpty()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n_en_US.qm")));
    QVERIFY(translator.isEmpty());
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
