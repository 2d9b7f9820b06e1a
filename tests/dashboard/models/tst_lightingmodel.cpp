/*
 * Exercises the lighting model from both ends: setters that turn a setting into a command text,
 * and status replies that turn the controller's state back into properties. Commands are compared
 * as text and also fed to a simulated controller, whose answer goes into a second model to close
 * the loop. A change stays pending until clearPendingCommand() is given the text that was sent,
 * and a status arriving before that must not overwrite it. Several tests therefore clear the
 * pending command first. The remaining tests cover detection, which decides the effective
 * brightness, and the log of replies.
 */
#include "models/lightingmodel.h"
#include "models/loggingmodel.h"
#include "protocol/replytext.h"

#include "simlighting.h"
#include "simmachine.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Equals #808080, the colour rgbColor() reports for effects other than Static, and also the colour
// most tests start from.
const QColor kGrey(128, 128, 128, 255);

// Every signal of a lighting model, in the order emitted.
class SignalLog : public QObject
{
public:
    // Connections use the log as context object, so they end with it. Create the log after any
    // set-up whose signals should not be counted, and after the model, so that it is destroyed
    // first.
    explicit SignalLog(LightingModel &model)
    {
        connect(&model, &LightingModel::rgbEffectChanged, this, [this] { names << "effect"; });
        connect(&model, &LightingModel::rgbColorChanged, this, [this] { names << "color"; });
        connect(&model, &LightingModel::brightnessLevelChanged, this, [this] { names << "brightness"; });
        connect(&model, &LightingModel::brightnessLevelChangedWidget, this,
                [this](int value, NotificationType::Type type) {
                    // The type is written as its number: a level of 100 with type 0 is logged as
                    // "widget 100 0".
                    names << QStringLiteral("widget %1 %2").arg(value).arg(type);
                });
        connect(&model, &LightingModel::detectionStatusChanged, this, [this] { names << "detection"; });
        connect(&model, &LightingModel::effectiveBrightnessLevelChanged, this,
                [this] { names << "effective"; });
    }
    QStringList names;
};

// The byte values of a command text such as "0x01,0x83,...".
std::vector<uint8_t> commandBytes(const QString &command)
{
    // toUInt with base 16 accepts the 0x prefix, so "0x13" gives 19. The 16 values of a command
    // are then padded with zeros to the 64 bytes of a report.
    std::vector<uint8_t> bytes;
    for (const QString &value : command.split(QLatin1Char(',')))
        bytes.push_back(static_cast<uint8_t>(value.toUInt(nullptr, 16)));
    bytes.resize(64, 0);
    return bytes;
}

// What the lighting manager hands over: the 24 characters after "01 81 00 00 00 ".
QString statusPart(const QString &reply)
{
    // The last match is used, so with several reports joined together the newest status counts.
    // Its 24 characters are eight two-digit fields, each with a blank, such as "13 03 00 FF 03 80
    // 80 80 ". Without a match the cut starts at 14, the blank after five fields, and trimming
    // still leaves eight whole fields.
    const QString head = QStringLiteral("01 81 00 00 00 ");
    const int at = reply.lastIndexOf(head);
    return reply.mid(at < 0 ? 14 : at + head.size(), 24).trimmed();
}

} // namespace

class TestLightingModel : public QObject
{
    Q_OBJECT

private slots:
    void effectTable();
    void buildsLightingCommands_data();
    void buildsLightingCommands();
    void simulatedControllerTakesTheCommandAndReportsItBack_data();
    void simulatedControllerTakesTheCommandAndReportsItBack();
    void settersEmitInOrder_data();
    void settersEmitInOrder();
    void colourReadsGreyUnlessStatic();
    void appliesStatusReplies_data();
    void appliesStatusReplies();
    void statusOlderThanAChangeKeepsTheChange();
    void detectionRestoresTheBrightness();
    void writesRepliesToTheLightingLog();
};

void TestLightingModel::effectTable()
{
    const LightingModel model(QStringLiteral("Static"), kGrey, 255);
    const QList<QPair<int, QString>> table = {{1, "Rainbow"},   {2, "Color Cycle"},   {3, "Static"},
                                              {4, "Breathing"}, {10, "Starry Night"}, {17, "Strobing"}};
    for (const auto &[code, name] : table) {
        QCOMPARE(LightingModel::effectCode(name), code);
        QCOMPARE(LightingModel::effectName(code), name);
    }
    // Names are matched with their case, and a name that is not found gives 0, a code no effect in
    // the table uses.
    QCOMPARE(LightingModel::effectCode(QStringLiteral("static")), 0);
    QCOMPARE(LightingModel::effectCode(QStringLiteral("Sparkle")), 0);
}

void TestLightingModel::buildsLightingCommands_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<QString>("command");

    // Counting from 0, byte 7 is the effect code, byte 8 the brightness and bytes 10 to 12 are
    // red, green and blue. Here Static is 3, 255 is 0xff and each 128 is 0x80.
    QTest::newRow("start-up setting") << "Static" << kGrey << 255
                                      << "0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x03,0xff,0x03,0x80,0x80,0x80,0x00,0x00,0x00";
    // The command takes the stored red, green and blue, not the grey that rgbColor() returns while
    // the effect is Rainbow.
    QTest::newRow("rainbow keeps the stored colour") << "Rainbow" << QColor(255, 0, 10) << 0
                                                     << "0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x01,0x00,0x03,0xff,0x00,0x0a,0x00,0x00,0x00";
    QTest::newRow("starry night") << "Starry Night" << QColor(1, 2, 3) << 10
                                  << "0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x0a,0x0a,0x03,0x01,0x02,0x03,0x00,0x00,0x00";
    QTest::newRow("strobing") << "Strobing" << QColor(0x12, 0x34, 0x56) << 128
                              << "0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x11,0x80,0x03,0x12,0x34,0x56,0x00,0x00,0x00";
    QTest::newRow("unknown effect has code 0") << "Sparkle" << QColor(0, 0, 0) << 1
                                               << "0x01,0x83,0x00,0x00,0x00,0x13,0x00,0x00,0x01,0x03,0x00,0x00,0x00,0x00,0x00,0x00";
}

void TestLightingModel::buildsLightingCommands()
{
    QFETCH(QString, effect);
    QFETCH(QColor, color);
    QFETCH(int, brightness);
    QFETCH(QString, command);

    LightingModel model(effect, color, brightness);
    // Constructing a model queues nothing; the command exists once buildCommand() has run.
    QVERIFY(model.pendingCommand().isEmpty());
    model.buildCommand();
    QCOMPARE(model.pendingCommand(), command);
}

void TestLightingModel::simulatedControllerTakesTheCommandAndReportsItBack_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("brightness");

    // Each row differs from the receiver's starting brightness of 255 and from its grey, so a
    // reply that was ignored cannot pass unnoticed.
    QTest::newRow("static blue") << "Static" << QColor(0, 0, 255) << 200;
    QTest::newRow("breathing") << "Breathing" << QColor(10, 20, 30) << 64;
    QTest::newRow("strobing dark") << "Strobing" << QColor(255, 255, 255) << 0;
}

void TestLightingModel::simulatedControllerTakesTheCommandAndReportsItBack()
{
    QFETCH(QString, effect);
    QFETCH(QColor, color);
    QFETCH(int, brightness);

    // Sender and receiver are separate models, so the receiver can learn the setting from the
    // controller's reply alone.
    LightingModel sender(effect, color, brightness);
    sender.buildCommand();
    SimMachine machine(SimMachine::Kind::Velmora);
    machine.lighting()->write(0, commandBytes(sender.pendingCommand()));

    const QJsonObject state = machine.lighting()->state();
    QCOMPARE(state.value("effect").toInt(), LightingModel::effectCode(effect));
    QCOMPARE(state.value("brightness").toInt(), brightness);
    QCOMPARE(state.value("color").toString(), color.name());

    // A report starting with 0x01, 0x81 asks for the status; the rest of its 64 bytes are zero.
    std::vector<uint8_t> status(2, 0);
    status[0] = 0x01;
    status[1] = 0x81;
    status.resize(64, 0);
    QString reply;
    for (const SimBytes &r : machine.lighting()->write(0, status).reports)
        reply += replyText(r);

    LightingModel receiver(QStringLiteral("Static"), kGrey, 255);
    receiver.setLightingReply(statusPart(reply));
    receiver.applyLightingReply();
    QCOMPARE(receiver.rgbEffect(), effect);
    QCOMPARE(receiver.brightnessLevel(), uint(brightness));
    QCOMPARE(receiver.getRed(), color.red());
    QCOMPARE(receiver.getGreen(), color.green());
    QCOMPARE(receiver.getBlue(), color.blue());
    QVERIFY2(receiver.pendingCommand().isEmpty(), "the controller's state produces no command");
}

void TestLightingModel::settersEmitInOrder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("signalNames");
    QTest::addColumn<bool>("buildsCommand");

    // The colour is announced along with the effect because what rgbColor() returns depends on the
    // effect.
    QTest::newRow("effect") << "effect Rainbow" << QStringList{"effect", "color"} << true;
    QTest::newRow("same effect") << "effect Static" << QStringList{} << false;
    QTest::newRow("colour") << "color #ff0000" << QStringList{"color"} << true;
    QTest::newRow("same colour") << "color #808080" << QStringList{} << false;
    // The effective level is announced even though the model was never detected here and that
    // level therefore stays 0.
    QTest::newRow("brightness")
        << "brightness 100" << QStringList{"brightness", "widget 100 0", "effective"} << true;
    QTest::newRow("same brightness") << "brightness 255" << QStringList{} << false;
    // The first colour signal comes from the change to green, the second from the restore.
    QTest::newRow("restore a changed colour") << "restore" << QStringList{"color", "color"} << true;
}

void TestLightingModel::settersEmitInOrder()
{
    QFETCH(QString, action);
    QFETCH(QStringList, signalNames);
    QFETCH(bool, buildsCommand);

    LightingModel model(QStringLiteral("Static"), kGrey, 255);
    SignalLog log(model);
    const QStringList words = action.split(QLatin1Char(' '));
    if (words[0] == "effect")
        model.setRgbEffect(words[1]);
    else if (words[0] == "color")
        model.setRgbColor(QColor(words[1]));
    else if (words[0] == "brightness")
        model.setBrightnessLevel(words[1].toUInt());
    else {
        model.backupColor();
        model.setRgbColor(Qt::green);
        // Drops the command queued for green, so that the check for a command at the end sees the
        // one made by restoreColor().
        model.setPendingCommand(QString());
        model.restoreColor();
        QCOMPARE(model.rgbColor(), kGrey);
    }

    QCOMPARE(log.names, signalNames);
    QCOMPARE(!model.pendingCommand().isEmpty(), buildsCommand);
}

void TestLightingModel::colourReadsGreyUnlessStatic()
{
    LightingModel model(QStringLiteral("Static"), QColor(200, 10, 20), 255);
    QCOMPARE(model.rgbColor(), QColor(200, 10, 20));
    // Leaving Static hides the colour without losing it: the single components still read 200, 10,
    // 20, and going back to Static shows them again.
    model.setRgbEffect(QStringLiteral("Rainbow"));
    QCOMPARE(model.rgbColor(), kGrey);
    QCOMPARE(model.getRed(), 200);
    QCOMPARE(model.getGreen(), 10);
    QCOMPARE(model.getBlue(), 20);
    model.setRgbEffect(QStringLiteral("Static"));
    QCOMPARE(model.rgbColor(), QColor(200, 10, 20));
}

void TestLightingModel::appliesStatusReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("brightness");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QStringList>("signalNames");

    QTest::newRow("same state") << "13 03 00 FF 03 80 80 80" << "Static" << 255 << kGrey << QStringList{};
    QTest::newRow("brightness 80") << "13 03 00 80 03 80 80 80" << "Static" << 128 << kGrey
                                   << QStringList{"brightness", "widget 128 0", "effective"};
    // A code without a name is still applied and leaves the effect name empty.
    QTest::newRow("effect 05 is not in the table") << "13 05 00 FF 03 80 80 80" << "" << 255 << kGrey
                                                   << QStringList{"effect", "color"};
    // The first colour signal belongs to the effect change, the second to the new red, even though
    // rgbColor() reads grey before and after it.
    QTest::newRow("rainbow in red") << "13 01 00 FF 03 FF 00 00" << "Rainbow" << 255 << QColor(255, 0, 0)
                                    << QStringList{"effect", "color", "color"};
    // With everything changed the order shows: brightness, then effect, then colour. 0x0a is 10,
    // and 0x11 is 17, Strobing.
    QTest::newRow("lower-case digits") << "13 11 00 0a 03 ab cd ef" << "Strobing" << 10
                                       << QColor(0xab, 0xcd, 0xef)
                                       << QStringList{"brightness", "widget 10 0", "effective", "effect",
                                                      "color", "color"};
    // Extra blanks between fields count as one separator; the last field, 0x81, is 129.
    QTest::newRow("blanks around") << "  13 03  00 FF 03 80 80 81 " << "Static" << 255
                                   << QColor(128, 128, 129) << QStringList{"color"};
    // Not a status: the model keeps its state.
    QTest::newRow("empty") << "" << "Static" << 255 << kGrey << QStringList{};
    // The 80 in the last place must not be taken as a brightness: a status needs all eight fields.
    QTest::newRow("four fields") << "13 03 00 80" << "Static" << 255 << kGrey << QStringList{};
    QTest::newRow("not hexadecimal") << "13 03 00 ZZ 03 80 80 80" << "Static" << 255 << kGrey
                                     << QStringList{};
    // 180 must be refused, not cut down to the byte 0x80, so the brightness stays 255.
    QTest::newRow("a field of three digits") << "13 03 00 180 03 80 80 80" << "Static" << 255 << kGrey
                                             << QStringList{};
}

void TestLightingModel::appliesStatusReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, effect);
    QFETCH(int, brightness);
    QFETCH(QColor, color);
    QFETCH(QStringList, signalNames);

    LightingModel model(QStringLiteral("Static"), kGrey, 255);
    // Without detection the effective brightness would read 0. Detection also queues a command,
    // which has to be cleared, or the status would be held back as older than a pending change.
    model.setDetected(true);
    // The setting the detection sends to the controller has gone out.
    QVERIFY(model.clearPendingCommand(model.pendingCommand()));
    SignalLog log(model);

    model.setLightingReply(reply);
    model.applyLightingReply();

    QCOMPARE(model.rgbEffect(), effect);
    QCOMPARE(model.brightnessLevel(), uint(brightness));
    QCOMPARE(model.getEffectiveBrightnessLevel(), brightness);
    QCOMPARE(QColor(model.getRed(), model.getGreen(), model.getBlue()), color);
    QCOMPARE(log.names, signalNames);
    // A status never makes a command of its own.
    QVERIFY(model.pendingCommand().isEmpty());
    // The stored reply is used up by applying it, including when it was refused.
    QVERIFY(model.lightingReply().isEmpty());
}

// The controller's status read just before the user picked an effect reaches the model
// after the pick, and a re-initialisation of the controller runs before the pick is
// sent: neither may undo it. Once sent, the controller's reports apply again.
void TestLightingModel::statusOlderThanAChangeKeepsTheChange()
{
    LightingModel model(QStringLiteral("Static"), kGrey, 255);
    model.setDetected(true);
    QVERIFY(model.clearPendingCommand(model.pendingCommand()));
    const QString staticStatus = QStringLiteral("13 03 00 FF 03 80 80 80");

    // Queues a command that stays unsent until clearPendingCommand() below; both the noted state
    // and the applied status arrive in between.
    model.setRgbEffect(QStringLiteral("Rainbow"));
    const QString rainbow = model.pendingCommand();
    QCOMPARE(commandBytes(rainbow)[7], uint8_t(1));

    // The status is accepted as well formed, yet buildCommand() must still produce the Rainbow
    // command and not one for the Static state just noted.
    QVERIFY(model.noteControllerState(staticStatus));
    model.buildCommand();
    QCOMPARE(model.pendingCommand(), rainbow);
    model.setLightingReply(staticStatus);
    model.applyLightingReply();
    QCOMPARE(model.rgbEffect(), QStringLiteral("Rainbow"));

    QVERIFY(model.clearPendingCommand(rainbow));
    SignalLog log(model);
    // Effect 04 is Breathing, while brightness and colour equal the model's own, so just the
    // effect and its colour signal follow.
    model.setLightingReply(QStringLiteral("13 04 00 FF 03 80 80 80"));
    model.applyLightingReply();
    QCOMPARE(model.rgbEffect(), QStringLiteral("Breathing"));
    QCOMPARE(log.names, (QStringList{"effect", "color"}));
}

void TestLightingModel::detectionRestoresTheBrightness()
{
    LightingModel model(QStringLiteral("Static"), kGrey, 255);
    SignalLog log(model);
    QCOMPARE(model.getEffectiveBrightnessLevel(), 0);

    model.setDetected(true);
    // The level was 255 all along, but it is announced again before the detection signal, so
    // listeners get the brightness first.
    QCOMPARE(log.names, (QStringList{"brightness", "widget 255 0", "detection", "effective"}));
    QCOMPARE(model.getEffectiveBrightnessLevel(), 255);
    // A repeated detection is not a change and adds no signals to the four above.
    model.setDetected(true);
    QCOMPARE(log.names.size(), 4);

    log.names.clear();
    model.setDetected(false);
    QCOMPARE(log.names, (QStringList{"detection", "effective"}));
    QCOMPARE(model.getEffectiveBrightnessLevel(), 0);
    // Losing the controller sets the effective level to 0 but keeps the chosen one for its return.
    QCOMPARE(model.brightnessLevel(), 255u);

    // A brightness written while the controller is silent is the one in force when it
    // comes back.
    model.setBrightnessLevel(60);
    QCOMPARE(model.getEffectiveBrightnessLevel(), 0);
    // Removes the command made by setBrightnessLevel(60), so the one checked at the end must come
    // from the detection. 60 is 0x3c, which no other byte of that command has.
    model.setPendingCommand(QString());
    log.names.clear();
    model.setDetected(true);
    QCOMPARE(log.names, (QStringList{"brightness", "widget 60 0", "detection", "effective"}));
    QCOMPARE(model.getEffectiveBrightnessLevel(), 60);
    QVERIFY(model.pendingCommand().contains(QStringLiteral(",0x3c,")));
}

void TestLightingModel::writesRepliesToTheLightingLog()
{
    QTemporaryDir dataDir;
    QVERIFY(dataDir.isValid());
    LightingModel model(QStringLiteral("Static"), kGrey, 255);

    // With logging off neither a log object nor the folder may appear.
    model.openLightingLog(false, dataDir.path());
    QVERIFY(!model.lightingLog());
    QVERIFY(!QDir(dataDir.filePath(QStringLiteral("log"))).exists());

    model.openLightingLog(true, dataDir.path());
    QVERIFY(model.lightingLog());
    const QFileInfo file(model.lightingLog()->filePath());
    QVERIFY2(file.exists(), "the log is opened at start");
    QCOMPARE(file.dir(), QDir(dataDir.filePath(QStringLiteral("log"))));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}_Lighting\\.log$")).match(file.fileName()).hasMatch(),
             qPrintable(file.fileName()));

    // Storing a reply is enough to log it, without applyLightingReply(). Runs of blanks are
    // reduced to one and the ends trimmed in the logged text.
    model.setLightingReply(QStringLiteral(" 13  03 00 FF 03 80 80 80 "));
    // Read through a second handle while the model still holds its log, so the line must already
    // have reached the file.
    QFile log(file.filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ---- 13 03 00 FF 03 80 80 80\\n$"))
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(TestLightingModel)
#include "tst_lightingmodel.moc"
