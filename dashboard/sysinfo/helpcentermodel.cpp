/*
 * Serves a fixed table of help center entries to QML as a flat, read-only list. The constructor
 * fills the table once, rowCount() and data() read from it, and roleNames() gives the names by
 * which delegates reach the fields. Nothing changes the rows afterwards, so no change signals are
 * needed after construction.
 */
#include "sysinfo/helpcentermodel.h"

#include "sysinfo/programfiles.h"

// Texts pass through tr() here, once, so they keep the language that was active at construction.
HelpCenterModel::HelpCenterModel(const QString &homepageUrl, QObject *parent) : QAbstractListModel(parent)
{
    beginResetModel();
    // Fields are set by position: title, description, icon, link, accessibleRole. All are QString,
    // so two swapped values would still compile. The diagnostics entry's link is a file path,
    // unlike the web addresses of the others.
    m_entries = {
        {tr("QUICK START GUIDE"), tr("Learn how to set up your Pellix quickly and easily."),
         QStringLiteral("qrc:/asset/book-01.svg"), homepageUrl, tr("Click to open QUICK START GUIDE web page")},
        {tr("CONTACT VORLANT"),
         tr("Get help with your product or software. Our support team is ready to assist you."),
         QStringLiteral("qrc:/asset/Chat.svg"), QStringLiteral("https://www.vorlant.com/support/contact"),
         tr("Click to open CONTACT VORLANT web page")},
        {tr("VORLANT AI SOFTWARE STACK"),
         tr("Install and manage AI-related software to enhance your system\u2019s intelligent features."),
         QStringLiteral("qrc:/asset/Vector.svg"), QStringLiteral("https://www.vorlant.com/ai-software-stack"),
         tr("Click to open VORLANT AI SOFTWARE STACK web page")},
        {tr("DRIVERS AND BIOS"), tr("Download and update the latest drivers and BIOS."),
         QStringLiteral("qrc:/asset/Vector_1.svg"), QStringLiteral("https://www.vorlant.com/support/downloads"),
         tr("Click to open DRIVERS AND BIOS web page")},
        {tr("VORLANT DIAGNOSTIC"), tr("Run system diagnostics to check hardware status and troubleshoot issues."),
         QStringLiteral("qrc:/asset/settings.svg"),
         installedProgramPath(QStringLiteral("Vorlant/Vorlant Diagnostics"), QStringLiteral("Vorlant Diagnostics")),
         tr("Click to open VORLANT DIAGNOSTIC web page")},
    };
    endResetModel();
}

int HelpCenterModel::rowCount(const QModelIndex &parent) const
{
    // A list has no nested rows, so a valid parent reports none.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant HelpCenterModel::data(const QModelIndex &index, int role) const
{
    // QVector::at() requires a row in range; a stale or foreign index gets an empty QVariant
    // instead.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case TitleRole: return entry.title;
    case DescriptionRole: return entry.description;
    case IconRole: return entry.icon;
    case LinkRole: return entry.link;
    case AccessibleRoleRole: return entry.accessibleRole;
    default: return QVariant();
    }
}

// QML delegates bind to these names, so renaming one here breaks the bindings that use it.
QHash<int, QByteArray> HelpCenterModel::roleNames() const
{
    return {{TitleRole, "title"},
            {DescriptionRole, "description"},
            {IconRole, "icon"},
            {LinkRole, "link"},
            {AccessibleRoleRole, "accessibleRole"}};
}
