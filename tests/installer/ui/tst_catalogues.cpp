// The translation catalogues against the texts the pages and the controller pass to the
// translator, as lupdate finds them in the sources: every one of them is translated in
// each language, in the catalogue as written (finished) and as the program carries it. A
// translation may equal its source only where the word is the same in that language.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty for a finished one
};

// The messages of a .ts file; an unreadable or malformed file fails the test.
QList<Message> readMessages(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot read ") + path), __FILE__, __LINE__);
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message message;
            message.context = context;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    message.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    message.type = xml.attributes().value(QLatin1String("type")).toString();
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages << message;
        }
    }
    if (xml.hasError())
        QTest::qFail(qPrintable(path + QStringLiteral(": ") + xml.errorString()), __FILE__, __LINE__);
    return messages;
}

const QStringList kLanguages = {QStringLiteral("de_DE"), QStringLiteral("es_ES"), QStringLiteral("fr_FR"),
                                QStringLiteral("it_IT"), QStringLiteral("ja_JP"), QStringLiteral("ko_KR"),
                                QStringLiteral("pt_PT"), QStringLiteral("ru_RU"), QStringLiteral("zh_CN"),
                                QStringLiteral("zh_TW")};

// Words that stay as they are in a language.
const QHash<QString, QStringList> kSameWords = {
    {QStringLiteral("de_DE"), {QStringLiteral("Installation"), QStringLiteral("EULA"), QStringLiteral("OK")}},
    {QStringLiteral("fr_FR"), {QStringLiteral("Installation"), QStringLiteral("OK")}},
    {QStringLiteral("es_ES"), {QStringLiteral("No")}},
    {QStringLiteral("it_IT"), {QStringLiteral("No"), QStringLiteral("EULA"), QStringLiteral("OK")}},
    {QStringLiteral("ja_JP"), {QStringLiteral("OK")}},
    {QStringLiteral("ko_KR"), {QStringLiteral("EULA")}},
    {QStringLiteral("pt_PT"), {QStringLiteral("EULA"), QStringLiteral("OK")}},
};

// The placeholders %1 … %9 that a text holds.
QStringList placeholders(const QString &text)
{
    QStringList found;
    for (int n = 1; n <= 9; ++n) {
        if (text.contains(QLatin1Char('%') + QString::number(n)))
            found << QString::number(n);
    }
    return found;
}

void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

} // namespace

class TestCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPageHasTexts();
    void everyPageTextIsTranslated_data() { addLanguageRows(); }
    void everyPageTextIsTranslated();
    void everyCatalogueEntryIsFinished_data() { addLanguageRows(); }
    void everyCatalogueEntryIsFinished();
    void englishIsEmpty();

private:
    QList<Message> m_pageTexts;
};

void TestCatalogues::initTestCase()
{
    m_pageTexts = readMessages(QStringLiteral(PAGE_TEXTS));
}

// An extraction that found nothing would let every catalogue pass.
void TestCatalogues::everyPageHasTexts()
{
    QSet<QString> contexts;
    for (const Message &message : m_pageTexts)
        contexts.insert(message.context);
    const QFileInfoList pages = QDir(QStringLiteral(":/ui/Pages")).entryInfoList({QStringLiteral("*.qml")});
    QVERIFY(pages.size() >= 9);
    for (const QFileInfo &page : pages)
        QVERIFY2(contexts.contains(page.baseName()), qPrintable(page.baseName()));
    QVERIFY(contexts.contains(QStringLiteral("InstallationController")));
}

void TestCatalogues::everyPageTextIsTranslated()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n_") + language + QStringLiteral(".qm")));
    for (const Message &text : m_pageTexts) {
        const QString translation =
            translator.translate(text.context.toUtf8().constData(), text.source.toUtf8().constData());
        const QString where = QStringLiteral("%1 / %2").arg(text.context, text.source);
        QVERIFY2(!translation.trimmed().isEmpty(), qPrintable(where));
        QVERIFY2(translation != text.source || kSameWords.value(language).contains(text.source), qPrintable(where));
        // The pages fill the placeholders: a translation that lost one would drop a link or a name.
        QVERIFY2(placeholders(translation) == placeholders(text.source),
                 qPrintable(where + QStringLiteral(": ") + translation));
    }
}

// lrelease carries unfinished translations along: only the catalogue tells them.
void TestCatalogues::everyCatalogueEntryIsFinished()
{
    QFETCH(QString, language);
    const QList<Message> entries =
        readMessages(QStringLiteral(CATALOGUE_DIR "/i18n_%1.ts").arg(language));
    QVERIFY(!entries.isEmpty());
    for (const Message &entry : entries) {
        const QString where = QStringLiteral("%1 / %2").arg(entry.context, entry.source);
        QVERIFY2(entry.type.isEmpty(), qPrintable(where + QStringLiteral(" is ") + entry.type));
        QVERIFY2(!entry.translation.trimmed().isEmpty(), qPrintable(where));
        QVERIFY2(placeholders(entry.translation) == placeholders(entry.source),
                 qPrintable(where + QStringLiteral(": ") + entry.translation));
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
