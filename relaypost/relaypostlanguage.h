#pragma once

#include <QLocale>
#include <QString>

// The languages the dialog speaks; English is the fallback.
enum class RelaypostLanguage {
    English,
    German,
    Spanish,
    French,
    Italian,
    Japanese,
    Korean,
    Russian,
    ChineseTraditional,
    PortugueseBrazil,
    ChineseSimplified,
};

// The dialog's texts in one language, with the placeholders {{APPNAME}}, {{REPORTSIZE}}
// and {{ERRORCODE}} still in them.
struct RelaypostTexts
{
    QString caption;
    QString previousReportHeading;
    QString crashHeading;
    QString sending;
    QString cancel;
    QString reportSize;
    QString privacyPolicy;
    QString information;
    QString consent;
    QString send;
    QString comments;
    QString imageError;
};

// The language a code such as "de" or "fr_FR" names (as given, then by its first two
// letters); for an empty or unknown code, the system locale's language when the dialog
// has it, else English.
RelaypostLanguage relaypostLanguage(const QString &code, const QLocale &system = QLocale::system());
RelaypostTexts relaypostTexts(RelaypostLanguage language);
// English has a layout of its own; the other languages share a roomier one.
bool usesEnglishLayout(RelaypostLanguage language);
