/*
 * Lets QML read, write and watch one title and value pair through properties.
 */
#pragma once

#include <QObject>
#include <QString>

// One labelled value of the system information page.
class SettingsItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString data READ data WRITE setData NOTIFY dataChanged)
public:
    // Every argument has a default, so an item can also start empty and be filled through the
    // setters.
    explicit SettingsItem(const QString &title = QString(), const QString &data = QString(),
                          QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString data() const { return m_data; }
    void setData(const QString &data);

signals:
    void titleChanged();
    void dataChanged();

private:
    QString m_title;
    QString m_data;
};
