import QtQuick 2.15

// The Velmora controller reports abnormal cooling; the advice is always the same.
NotificationFrame {
    width: abnormalNotification.getWidth()
    height: abnormalNotification.getHeight()
    title: "Abnormal Cooling Behavior"
    icon: "qrc:/asset/Device-icon.svg"
    message: "Abnormal cooling behavior detected, shutdown your PC and<br/>restart it. If the problem persists, "
             + "please contact Support for<br/> further assistance: <u>+1 800-555-0199</u>"
    messageRead: "Abnormal cooling behavior detected, shutdown your PC and restart it. If the problem persists, "
                 + "please contact Support for further assistance: +1 800-555-0199"
    onCloseRequested: abnormalNotification.onCloseWidget()
}
