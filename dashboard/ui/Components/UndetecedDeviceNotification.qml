import QtQuick 2.15

// Coolers or the lighting controller that stopped answering. The window class has no size
// invokables: the card has the window's fixed size.
NotificationFrame {
    width: 484
    height: 322
    title: "Device not detected"
    icon: "qrc:/asset/Alert-icon.svg"
    message: undetectedDeviceNotification.message
    messageRead: undetectedDeviceNotification.messageRead
    onCloseRequested: undetectedDeviceNotification.onCloseWidget()
}
