/*
 * Picks the dialog's language and supplies its texts. A language code is looked up as given, then
 * by its first two letters; failing both, the system locale decides, with English for a language
 * that has no table. The chosen enumerator then selects one of the constant UTF-8 tables, whose
 * entries are copied by position into a RelaypostTexts. That position is the only link between a
 * translation and its field, so the tables, the length of TextTable and the struct must change
 * together. Apart from the constant code map, built on first use, no state is kept between calls.
 */
#include "relaypostlanguage.h"

#include <QHash>

namespace {

// Text order of RelaypostTexts.
using TextTable = const char *[12];

// The image error names no code: {{ERRORCODE}} becomes a space.
const char kImageError[] = "The image couldn't be loaded with error {{ERRORCODE}}";

// Counting from 0, entries 7 and 8 quote the button label of entry 9, so a renamed button needs
// new wording there too, in each language. Adjacent literals with no comma between them form one
// entry. A comma lost between two entries would still compile: it would merge them, shift the
// later ones and leave the last pointer null.
const TextTable kEnglish = {"VORLANT: Crash Report",
                            "Previous Crash Report Found",
                            "{{APPNAME}} has unexpectedly encountered a crash",
                            "Sending Report...",
                            "Cancel",
                            "An error report has been generated {{REPORTSIZE}}",
                            "Privacy Policy",
                            "Click Send Report to share it with Vorlant to help us analyze this problem",
                            "By clicking the Send Report button, I confirm that I accept the terms of the "
                            "privacy policy.",
                            "Send Report",
                            "Optional Comments:",
                            kImageError};

// The marks around the button label are typographic ones; a plain double quote would end the
// literal unless escaped.
const TextTable kGerman = {"VORLANT: Absturzbericht",
                           "Früherer Absturzbericht gefunden",
                           "{{APPNAME}} ist unerwartet abgestürzt",
                           "Bericht wird gesendet...",
                           "Abbrechen",
                           "Ein Fehlerbericht wurde erstellt {{REPORTSIZE}}",
                           "Datenschutzerklärung",
                           "Klicken Sie auf „Bericht senden“, um ihn mit Vorlant zu teilen und uns bei der "
                           "Analyse dieses Problems zu helfen",
                           "Mit einem Klick auf „Bericht senden“ bestätige ich, dass ich die Bestimmungen der "
                           "Datenschutzerklärung akzeptiere.",
                           "Bericht senden",
                           "Optionale Kommentare:",
                           kImageError};

// Entry 5 ends without a full stop because the size value brings its own, together with the
// brackets: for 12.3 KB the line reads "Se ha generado un informe de errores (12.3 KB)."
const TextTable kSpanish = {"VORLANT: Informe de fallo",
                            "Se encontró un informe de fallo anterior",
                            "{{APPNAME}} ha sufrido un fallo inesperado",
                            "Enviando informe...",
                            "Cancelar",
                            "Se ha generado un informe de errores {{REPORTSIZE}}",
                            "Política de privacidad",
                            "Haga clic en Enviar informe para compartirlo con Vorlant y ayudarnos a analizar "
                            "este problema",
                            "Al hacer clic en el botón Enviar informe, confirmo que acepto los términos de la "
                            "política de privacidad.",
                            "Enviar informe",
                            "Comentarios opcionales:",
                            kImageError};

// French sets a space before a colon, so the one in entries 0 and 10 belongs to the text.
const TextTable kFrench = {"VORLANT : Rapport de plantage",
                           "Rapport de plantage précédent trouvé",
                           "{{APPNAME}} a rencontré un plantage inattendu",
                           "Envoi du rapport...",
                           "Annuler",
                           "Un rapport d'erreur a été généré {{REPORTSIZE}}",
                           "Politique de confidentialité",
                           "Cliquez sur Envoyer le rapport pour le partager avec Vorlant et nous aider à "
                           "analyser ce problème",
                           "En cliquant sur le bouton Envoyer le rapport, je confirme accepter les conditions "
                           "de la politique de confidentialité.",
                           "Envoyer le rapport",
                           "Commentaires facultatifs :",
                           kImageError};

// Where entries 7 and 8 are wrapped, the first literal ends with the word space; without it the
// joined text would run two words together.
const TextTable kItalian = {"VORLANT: Segnalazione di arresto anomalo",
                            "Trovata una segnalazione di arresto anomalo precedente",
                            "{{APPNAME}} si è arrestato in modo imprevisto",
                            "Invio della segnalazione...",
                            "Annulla",
                            "È stata generata una segnalazione di errore {{REPORTSIZE}}",
                            "Informativa sulla privacy",
                            "Fai clic su Invia segnalazione per condividerla con Vorlant e aiutarci ad "
                            "analizzare il problema",
                            "Facendo clic sul pulsante Invia segnalazione, confermo di accettare i termini "
                            "dell'informativa sulla privacy.",
                            "Invia segnalazione",
                            "Commenti facoltativi:",
                            kImageError};

// Entry 8 is wrapped without a space, since Japanese puts none between words; one added at the
// break would show in the dialog.
const TextTable kJapanese = {"VORLANT: クラッシュレポート",
                             "以前のクラッシュレポートが見つかりました",
                             "{{APPNAME}} で予期しないクラッシュが発生しました",
                             "レポートを送信しています...",
                             "キャンセル",
                             "エラーレポートが生成されました {{REPORTSIZE}}",
                             "プライバシーポリシー",
                             "[レポートを送信] をクリックして Vorlant と共有し、問題の分析にご協力ください",
                             "[レポートを送信] ボタンをクリックすることで、プライバシーポリシーの条件に"
                             "同意したことを確認します。",
                             "レポートを送信",
                             "コメント (任意):",
                             kImageError};

// In entry 2 the particle follows the marker directly, so the application's name joins it without
// a space once the marker is replaced.
const TextTable kKorean = {"VORLANT: 충돌 보고서",
                           "이전 충돌 보고서를 찾았습니다",
                           "{{APPNAME}}에서 예기치 않은 충돌이 발생했습니다",
                           "보고서 보내는 중...",
                           "취소",
                           "오류 보고서가 생성되었습니다 {{REPORTSIZE}}",
                           "개인정보 처리방침",
                           "보고서 보내기를 클릭하여 Vorlant와 공유하고 문제 분석에 도움을 주세요",
                           "보고서 보내기 버튼을 클릭하면 개인정보 처리방침의 약관에 동의함을 확인합니다.",
                           "보고서 보내기",
                           "추가 의견(선택):",
                           kImageError};

// Entry 2 has {{APPNAME}} inside the sentence, while the other tables start with it, so the
// replacement must find the marker at any position.
const TextTable kRussian = {"VORLANT: Отчёт о сбое",
                            "Найден предыдущий отчёт о сбое",
                            "В работе {{APPNAME}} произошёл непредвиденный сбой",
                            "Отправка отчёта...",
                            "Отмена",
                            "Создан отчёт об ошибке {{REPORTSIZE}}",
                            "Политика конфиденциальности",
                            "Нажмите «Отправить отчёт», чтобы поделиться им с Vorlant и помочь нам "
                            "проанализировать эту проблему",
                            "Нажимая кнопку «Отправить отчёт», я подтверждаю, что принимаю условия политики "
                            "конфиденциальности.",
                            "Отправить отчёт",
                            "Комментарии (необязательно):",
                            kImageError};

// Reached by the exact code "zh_TW" or by a system locale in traditional script.
const TextTable kChineseTraditional = {"VORLANT：當機報告",
                                       "找到先前的當機報告",
                                       "{{APPNAME}} 發生未預期的當機",
                                       "正在傳送報告...",
                                       "取消",
                                       "已產生錯誤報告 {{REPORTSIZE}}",
                                       "隱私權政策",
                                       "按一下「傳送報告」與 Vorlant 分享，協助我們分析此問題",
                                       "按一下「傳送報告」按鈕，即表示我確認接受隱私權政策的條款。",
                                       "傳送報告",
                                       "選填意見：",
                                       kImageError};

// Serves Portuguese of every region: "pt_PT" and "pt_BR" are not in the code map, so both are cut
// to "pt" and end here.
const TextTable kPortugueseBrazil = {"VORLANT: Relatório de falha",
                                     "Relatório de falha anterior encontrado",
                                     "{{APPNAME}} encontrou uma falha inesperada",
                                     "Enviando relatório...",
                                     "Cancelar",
                                     "Um relatório de erros foi gerado {{REPORTSIZE}}",
                                     "Política de Privacidade",
                                     "Clique em Enviar relatório para compartilhá-lo com a Vorlant e nos ajudar a "
                                     "analisar este problema",
                                     "Ao clicar no botão Enviar relatório, confirmo que aceito os termos da "
                                     "política de privacidade.",
                                     "Enviar relatório",
                                     "Comentários opcionais:",
                                     kImageError};

// The table for Chinese unless traditional script is asked for: the code map leads both "zh" and
// "zh_CN" here.
const TextTable kChineseSimplified = {"VORLANT：崩溃报告",
                                      "发现之前的崩溃报告",
                                      "{{APPNAME}} 意外崩溃",
                                      "正在发送报告...",
                                      "取消",
                                      "已生成错误报告 {{REPORTSIZE}}",
                                      "隐私政策",
                                      "单击“发送报告”与 Vorlant 分享，帮助我们分析此问题",
                                      "单击“发送报告”按钮，即表示我确认接受隐私政策的条款。",
                                      "发送报告",
                                      "可选备注：",
                                      kImageError};

// Returns a reference to a constant with static lifetime, so callers may keep it. The switch has
// no default, which lets compilers that check enum switches point out an enumerator added without
// a table.
const TextTable &tableOf(RelaypostLanguage language)
{
    switch (language) {
    case RelaypostLanguage::English: return kEnglish;
    case RelaypostLanguage::German: return kGerman;
    case RelaypostLanguage::Spanish: return kSpanish;
    case RelaypostLanguage::French: return kFrench;
    case RelaypostLanguage::Italian: return kItalian;
    case RelaypostLanguage::Japanese: return kJapanese;
    case RelaypostLanguage::Korean: return kKorean;
    case RelaypostLanguage::Russian: return kRussian;
    case RelaypostLanguage::ChineseTraditional: return kChineseTraditional;
    case RelaypostLanguage::PortugueseBrazil: return kPortugueseBrazil;
    case RelaypostLanguage::ChineseSimplified: return kChineseSimplified;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return kEnglish;
}

// Maps language codes to enumerators. Keys are matched exactly, with case: "de" is found, "DE" is
// not. A new language needs an entry here, a case in systemLanguage() and one in tableOf().
const QHash<QString, RelaypostLanguage> &codes()
{
    // A local static is built once, at the first call, and its initialization is thread-safe.
    // Every call returns the same unmodified object, so iterators from separate calls can be
    // compared.
    static const QHash<QString, RelaypostLanguage> table = {
        {QStringLiteral("fr"), RelaypostLanguage::French},
        {QStringLiteral("de"), RelaypostLanguage::German},
        {QStringLiteral("es"), RelaypostLanguage::Spanish},
        {QStringLiteral("it"), RelaypostLanguage::Italian},
        {QStringLiteral("ja"), RelaypostLanguage::Japanese},
        {QStringLiteral("ko"), RelaypostLanguage::Korean},
        {QStringLiteral("pt"), RelaypostLanguage::PortugueseBrazil},
        {QStringLiteral("ru"), RelaypostLanguage::Russian},
        {QStringLiteral("zh"), RelaypostLanguage::ChineseSimplified},
        {QStringLiteral("zh_CN"), RelaypostLanguage::ChineseSimplified},
        {QStringLiteral("zh_TW"), RelaypostLanguage::ChineseTraditional},
    };
    return table;
}

// Goes by the locale's language and ignores its territory, so a Swiss German system gets German.
// Only Chinese needs a second look, at the script.
RelaypostLanguage systemLanguage(const QLocale &system)
{
    switch (system.language()) {
    case QLocale::German: return RelaypostLanguage::German;
    case QLocale::Spanish: return RelaypostLanguage::Spanish;
    case QLocale::French: return RelaypostLanguage::French;
    case QLocale::Italian: return RelaypostLanguage::Italian;
    case QLocale::Japanese: return RelaypostLanguage::Japanese;
    case QLocale::Korean: return RelaypostLanguage::Korean;
    case QLocale::Russian: return RelaypostLanguage::Russian;
    case QLocale::Portuguese: return RelaypostLanguage::PortugueseBrazil;
    case QLocale::Chinese:
        // Both written forms share one QLocale language, so the script has to tell them apart; any
        // script but the traditional one counts as simplified.
        return system.script() == QLocale::TraditionalChineseScript ? RelaypostLanguage::ChineseTraditional
                                                                    : RelaypostLanguage::ChineseSimplified;
    default: return RelaypostLanguage::English;
    }
}

} // namespace

// The full code has to be tried before its first two letters: "zh_TW" is found at once as
// traditional Chinese, whereas cutting it first would give "zh" and with it the simplified table.
// "fr_FR" has no entry of its own and is found as "fr".
RelaypostLanguage relaypostLanguage(const QString &code, const QLocale &system)
{
    constexpr int kLanguageLetters = 2;
    const auto found = codes().constFind(code);
    if (found != codes().constEnd())
        return *found;
    // A code of two letters or fewer would only repeat the lookup that has just failed. The
    // separator is not examined, so "fr-CA" is cut to "fr" just like "fr_CA".
    if (code.size() > kLanguageLetters) {
        const auto byLanguage = codes().constFind(code.left(kLanguageLetters));
        if (byLanguage != codes().constEnd())
            return *byLanguage;
    }
    // An empty code arrives here too, as it matches no key and is too short to cut.
    return systemLanguage(system);
}

// Decodes the entries into new strings on each call, so the caller may replace the markers in its
// copy without touching the tables.
RelaypostTexts relaypostTexts(RelaypostLanguage language)
{
    const TextTable &table = tableOf(language);
    // Aggregate initialization fills the fields in the order they are declared, from caption at 0
    // to imageError at 11. All are QStrings, so the compiler would not notice two swapped fields;
    // the texts would just appear in the wrong controls. fromUtf8 relies on the literals being
    // compiled as UTF-8, which matters for every table with letters beyond ASCII.
    return {QString::fromUtf8(table[0]), QString::fromUtf8(table[1]), QString::fromUtf8(table[2]),
            QString::fromUtf8(table[3]), QString::fromUtf8(table[4]), QString::fromUtf8(table[5]),
            QString::fromUtf8(table[6]), QString::fromUtf8(table[7]), QString::fromUtf8(table[8]),
            QString::fromUtf8(table[9]), QString::fromUtf8(table[10]), QString::fromUtf8(table[11])};
}

// Depends on the resolved language, not on the code that was given, so English reached as a
// fallback gets the English layout as well.
bool usesEnglishLayout(RelaypostLanguage language)
{
    return language == RelaypostLanguage::English;
}
