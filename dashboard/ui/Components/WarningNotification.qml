import QtQuick 2.15

// Overheating warning: which parts overheat and what to do. The card is taller on the
// Velmora model, whose advice runs over four lines.
NotificationFrame {
    width: warningNotification.getWidth()
    height: warningNotification.windowsHeight
    title: warningNotification.warningMessage
    icon: "qrc:/asset/Device-icon.svg"
    message: warningNotification.warningDescription
    messageRead: warningNotification.warningDescriptionRead
    onCloseRequested: warningNotification.onCloseWidget()
}
