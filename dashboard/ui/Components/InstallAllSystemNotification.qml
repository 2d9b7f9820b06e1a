import QtQuick 2.15
import UiStyle 1.0

// Installation alert (the dashboard runs on a system it does not support) or firmware alert
// (the lighting firmware is outdated; the message links to the update). OK, Enter, Return
// or Space confirm: the installation alert then opens the maker's downloads page.
NotificationFrame {
    id: card

    function confirm() {
        if (installNotification.isHardwareConected)
            Qt.openUrlExternally(appSettings.downloadsPageUrl)
        installNotification.onCloseWidget()
    }

    width: installNotification.getWidth()
    height: installNotification.getHeight()
    closable: false
    title: installNotification.isHardwareConected ? "Installation alert" : "Firmware Update"
    icon: "qrc:/asset/Alert-icon.svg"
    message: installNotification.installMessage
    messageRead: installNotification.installMessageRead
    onLinkActivated: Qt.openUrlExternally(link)
    onCloseRequested: installNotification.onCloseWidget()

    // The card has the focus when it shows: the keys confirm from there as from the button.
    Keys.onPressed: okButton.confirmOnKey(event)

    Rectangle {
        id: okButton
        objectName: "okButton"

        function confirmOnKey(event) {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                card.confirm()
            }
        }

        anchors.horizontalCenter: parent.horizontalCenter
        width: 100
        height: 40
        radius: 4
        color: UiStyle.notificationButtonColor
        opacity: mouseArea.pressed ? 0.8 : 1.0
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: "OK"
        Accessible.description: installNotification.isHardwareConected
                                ? "Open the downloads page and close the alert" : "Close the alert"
        Accessible.onPressAction: card.confirm()

        Keys.onPressed: confirmOnKey(event)

        Text {
            anchors.centerIn: parent
            text: "OK"
            color: UiStyle.notificationButtonTextColor
            font.family: UiStyle.fontFamily
            font.pixelSize: UiStyle.notificationTextSize
        }

        // Outside the button: the focus yellow would not show on the yellow button itself.
        FocusFrame {
            anchors.margins: -3
            radius: parent.radius + 3
            visible: okButton.activeFocus
        }

        MouseArea {
            id: mouseArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.confirm()
        }
    }
}
