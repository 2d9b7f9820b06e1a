#pragma once

#include <QObject>

// One fan's speed in a FanModel; -1 marks a fan without a reading yet.
class FanItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int rpm READ rpm WRITE setRpm NOTIFY rpmChanged)
public:
    explicit FanItem(int rpm, QObject *parent = nullptr);
    // A new item with the other item's speed of the moment; it does not follow it.
    FanItem(const FanItem &other, QObject *parent);

    int rpm() const { return m_rpm; }
    void setRpm(int rpm);

signals:
    void rpmChanged();

private:
    int m_rpm;
};
