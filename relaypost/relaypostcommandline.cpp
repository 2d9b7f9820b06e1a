/*
 * Builds the dialog's settings from one line of options or from a report's annotations.
 * parseCommandLine cuts the text into a map by letter and settingsFromOptions copies that map into
 * the struct. When takesSettingsFromAnnotations agrees, applyAnnotations then overwrites
 * everything except databasePath and reportId.
 */
#include "relaypostcommandline.h"

namespace {

const QString kOptionLetters = QStringLiteral("deilptu");
const QString kOptionMark = QStringLiteral("--");
// "--", the letter, a separator and at least one character of value.
constexpr int kShortestOption = 5;
constexpr int kLetterIndex = 2;
constexpr int kValueIndex = 4;

} // namespace

QMap<QString, QString> parseCommandLine(const QString &text)
{
    QMap<QString, QString> options;
    int start = 0;
    while (start < text.size()) {
        // The search begins behind the mark that opens this token. From start itself it would find
        // the same mark again and the loop would not advance.
        int end = text.indexOf(kOptionMark, start + 2);
        if (end < 0)
            end = text.size();
        const QString token = text.mid(start, end - start);
        start = end;
        if (token.size() < kShortestOption)
            continue;
        // In "--d=/tmp/db " the letter is at index 2, the separator at index 3 is passed over
        // whatever it is, and the value from index 4 on is trimmed to "/tmp/db".
        const QString letter = token.mid(kLetterIndex, 1);
        if (!kOptionLetters.contains(letter) || options.contains(letter))
            continue;
        options.insert(letter, token.mid(kValueIndex).trimmed());
    }
    return options;
}

RelaypostSettings settingsFromOptions(const QMap<QString, QString> &options)
{
    RelaypostSettings settings;
    // An absent letter gives an empty string, which main tests for the database path.
    settings.databasePath = options.value(QStringLiteral("d"));
    settings.enableErrorMessages = options.contains(QStringLiteral("e"));
    settings.reportId = options.value(QStringLiteral("i"));
    settings.languageCode = options.value(QStringLiteral("l"));
    settings.iconPath = options.value(QStringLiteral("p"));
    settings.applicationName = options.value(QStringLiteral("t"));
    settings.serverURL = options.value(QStringLiteral("u"));
    return settings;
}

bool takesSettingsFromAnnotations(const RelaypostSettings &settings)
{
    return settings.applicationName.isEmpty() && !settings.reportId.isEmpty();
}

void applyAnnotations(RelaypostSettings &settings, const CrashReport::Annotations &annotations)
{
    settings.applicationName = annotations.value(QStringLiteral("applicationName"));
    settings.serverURL = annotations.value(QStringLiteral("serverUrl"));
    settings.iconPath = annotations.value(QStringLiteral("iconPath"));
    settings.enableErrorMessages = annotations.contains(QStringLiteral("errorMessage"));
    settings.languageCode = annotations.value(QStringLiteral("languageCode"));
}
