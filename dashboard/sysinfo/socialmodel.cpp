/*
 * Serves a fixed list of social page links as a flat, read-only list model. The constructor fills
 * the entries once and no method here changes them afterwards, so the row count stays constant and
 * views need no change signals.
 */
#include "sysinfo/socialmodel.h"

SocialModel::SocialModel(QObject *parent) : QAbstractListModel(parent)
{
    beginResetModel();
    // Each row follows the field order of Entry: icon, link, accessibleName, name. All four are
    // strings, so a swapped pair would still compile. The tr() texts are translated once, at
    // construction.
    m_entries = {
        {QStringLiteral("qrc:/asset/X.svg"), QStringLiteral("https://x.com/vorlant"),
         tr("Click to open Vorlant Page on X"), tr("X")},
        {QStringLiteral("qrc:/asset/Tiktok.svg"), QStringLiteral("https://www.tiktok.com/@vorlant"),
         tr("Click to open Vorlant Page on TikTok"), tr("Tiktok")},
        {QStringLiteral("qrc:/asset/Facebook.svg"), QStringLiteral("https://www.facebook.com/vorlant"),
         tr("Click to open Vorlant Page on Facebook"), tr("facebook")},
        {QStringLiteral("qrc:/asset/Instagram.svg"), QStringLiteral("https://www.instagram.com/vorlant"),
         tr("Click to open Vorlant Page on Instagram"), tr("Instagram")},
        {QStringLiteral("qrc:/asset/Youtube.svg"), QStringLiteral("https://www.youtube.com/@vorlant"),
         tr("Click to open Vorlant Page on Youtube"), tr("Youtube")},
        {QStringLiteral("qrc:/asset/Twitch.svg"), QStringLiteral("https://www.twitch.tv/vorlant"),
         tr("Click to open Vorlant Page on Twitch"), tr("Twitch")},
    };
    endResetModel();
}

int SocialModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant SocialModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case IconRole: return entry.icon;
    case LinkRole: return entry.link;
    case AccessibleNameRole: return entry.accessibleName;
    case NameRole: return entry.name;
    default: return QVariant();
    }
}

QHash<int, QByteArray> SocialModel::roleNames() const
{
    // QML reaches a role through its name here, so the set has to match the cases in data().
    return {{IconRole, "icon"}, {LinkRole, "link"}, {AccessibleNameRole, "accessibleName"}, {NameRole, "name"}};
}
