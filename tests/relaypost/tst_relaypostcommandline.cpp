/*
 * Checks how the uploader's command line text becomes settings and how the dialog's language is
 * chosen. The text is first parsed into a map of options, the map is turned into settings, and
 * annotations may then replace part of those settings, so the later tests build on the parsing the
 * first one checks. The language is tested apart from that, with a code and a system locale given
 * as text in each row.
 */
#include "relaypostcommandline.h"
#include "relaypostlanguage.h"

#include <QTest>

using Options = QMap<QString, QString>;
// The alias is needed: the comma between the map's two template arguments would make the macro see
// two arguments.
Q_DECLARE_METATYPE(Options)
Q_DECLARE_METATYPE(RelaypostLanguage)

class TestRelaypostCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parsesTokens_data();
    void parsesTokens();
    void errorMessagesNeedAValue();
    void annotationsReplaceTheSettings();
    void choosesTheLanguage_data();
    void choosesTheLanguage();
};

void TestRelaypostCommandLine::parsesTokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Options>("options");
    QTest::newRow("values trimmed") << "--d C:\\db --i 1234 --t Dash"
                                    << Options{{"d", "C:\\db"}, {"i", "1234"}, {"t", "Dash"}};
    QTest::newRow("first occurrence wins") << "--t First --t Second" << Options{{"t", "First"}};
    // No space stands before --u, yet the value of --t ends there, so a value cannot itself hold a
    // double hyphen.
    QTest::newRow("value cut at a double hyphen")
        << "--t Pellix--u https://crash.example/" << Options{{"t", "Pellix"}, {"u", "https://crash.example/"}};
    QTest::newRow("short tokens skipped") << "--e --x --d /db" << Options{{"d", "/db"}};
    QTest::newRow("unknown letters skipped") << "--q value --l de" << Options{{"l", "de"}};
    QTest::newRow("leading text skipped") << "start --p /icon.png" << Options{{"p", "/icon.png"}};
    QTest::newRow("spaces inside a value") << "--d /home/a b/db  --t Pellix Dashboard "
                                           << Options{{"d", "/home/a b/db"}, {"t", "Pellix Dashboard"}};
    QTest::newRow("empty") << "" << Options{};
}

void TestRelaypostCommandLine::parsesTokens()
{
    QFETCH(QString, text);
    QFETCH(Options, options);
    QCOMPARE(parseCommandLine(text), options);
}

void TestRelaypostCommandLine::errorMessagesNeedAValue()
{
    // A trailing --e without a value leaves no entry in the map, so the flag stays off; with the
    // value 1 it is on.
    QVERIFY(!settingsFromOptions(parseCommandLine(QStringLiteral("--d C:\\db --e"))).enableErrorMessages);
    const RelaypostSettings settings = settingsFromOptions(parseCommandLine(QStringLiteral("--d C:\\db --e 1")));
    QVERIFY(settings.enableErrorMessages);
    QCOMPARE(settings.databasePath, QStringLiteral("C:\\db"));
}

void TestRelaypostCommandLine::annotationsReplaceTheSettings()
{
    // An id without --t asks for the annotations. The checks at the end show the other side: --i
    // together with --t does not, and neither does a command line without --i.
    RelaypostSettings settings =
        settingsFromOptions(parseCommandLine(QStringLiteral("--d /db --i 1234 --u https://given/ --l fr")));
    QVERIFY(takesSettingsFromAnnotations(settings));
    applyAnnotations(settings, {{QStringLiteral("applicationName"), QStringLiteral("Pellix")},
                                {QStringLiteral("errorMessage"), QString()}});
    QCOMPARE(settings.applicationName, QStringLiteral("Pellix"));
    // No --e was given above, so it is the errorMessage annotation that switched this on.
    QVERIFY(settings.enableErrorMessages);
    // Missing annotations empty what the command line gave.
    QVERIFY(settings.serverURL.isEmpty());
    QVERIFY(settings.languageCode.isEmpty());
    // The database path is kept, unlike the server's URL and the language.
    QCOMPARE(settings.databasePath, QStringLiteral("/db"));

    QVERIFY(!takesSettingsFromAnnotations(settingsFromOptions(parseCommandLine(QStringLiteral("--d /db --i 1 --t A")))));
    QVERIFY(!takesSettingsFromAnnotations(settingsFromOptions(parseCommandLine(QStringLiteral("--d /db")))));
}

void TestRelaypostCommandLine::choosesTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("system");
    QTest::addColumn<RelaypostLanguage>("language");
    QTest::newRow("fr_FR") << "fr_FR" << "en_US" << RelaypostLanguage::French;
    QTest::newRow("de") << "de" << "en_US" << RelaypostLanguage::German;
    QTest::newRow("pt means Brazil") << "pt_PT" << "en_US" << RelaypostLanguage::PortugueseBrazil;
    QTest::newRow("zh_TW") << "zh_TW" << "en_US" << RelaypostLanguage::ChineseTraditional;
    // Only the first two letters count here, and they mean Simplified Chinese; zh_TW above is
    // matched as a whole.
    QTest::newRow("zh_HK by zh") << "zh_HK" << "en_US" << RelaypostLanguage::ChineseSimplified;
    QTest::newRow("zh_CN") << "zh_CN" << "de_DE" << RelaypostLanguage::ChineseSimplified;
    // The code en_US decides nothing by itself: the system's ru_RU does.
    QTest::newRow("en_US keeps the system's") << "en_US" << "ru_RU" << RelaypostLanguage::Russian;
    QTest::newRow("empty keeps the system's") << "" << "ja_JP" << RelaypostLanguage::Japanese;
    QTest::newRow("system Traditional Chinese") << "" << "zh_TW" << RelaypostLanguage::ChineseTraditional;
    QTest::newRow("unknown system: English") << "xx" << "nl_NL" << RelaypostLanguage::English;
    // Too short to hold a two-letter language code, it must still end in a result.
    QTest::newRow("one letter") << "k" << "en_US" << RelaypostLanguage::English;
}

void TestRelaypostCommandLine::choosesTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, system);
    QFETCH(RelaypostLanguage, language);
    // The locale is built from the row's text, so the result does not depend on the machine's own
    // settings.
    QCOMPARE(relaypostLanguage(code, QLocale(system)), language);
}

QTEST_GUILESS_MAIN(TestRelaypostCommandLine)
#include "tst_relaypostcommandline.moc"
