/*
 * Starts the report dialog from the command line, with one UploadHelper for reading annotations
 * and for the dialog's uploads. It ends with 0 when no option was given and with 1 when the
 * database path is missing.
 */
#include "relaypostcommandline.h"
#include "relaypostdlg.h"
#include "uploadhelper.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Joining with spaces restores one text for parseCommandLine, which splits at "--", so a value
    // with spaces arrives whole even unquoted.
    const QMap<QString, QString> options = parseCommandLine(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
    if (options.isEmpty())
        return 0;
    RelaypostSettings settings = settingsFromOptions(options);
    if (settings.databasePath.isEmpty())
        return 1;
    auto helper = std::make_shared<UploadHelper>(settings.databasePath);
    if (takesSettingsFromAnnotations(settings))
        applyAnnotations(settings, helper->readAnnotations(settings.reportId));
    CRelaypostDlg dialog(settings, helper);
    dialog.show();
    dialog.exec();
    return 0;
}
