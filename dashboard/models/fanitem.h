#pragma once

#include <QObject>

#include <atomic>

// One fan's speed in a FanModel; -1 marks a fan without a reading yet. The speed is
// one atomic value, so a scan thread may write it while the user interface reads it.
class FanItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int rpm READ rpm WRITE setRpm NOTIFY rpmChanged)
public:
    explicit FanItem(int rpm, QObject *parent = nullptr);
    // A new item with the other item's speed of the moment; it does not follow it.
    FanItem(const FanItem &other, QObject *parent);

    int rpm() const { return m_rpm.load(); }
    void setRpm(int rpm);

signals:
    void rpmChanged();

private:
    std::atomic<int> m_rpm;
};
