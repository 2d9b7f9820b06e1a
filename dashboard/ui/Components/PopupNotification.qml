import QtQuick 2.15
import UiStyle 1.0

// A small modal message with an OK button.
DashboardPopup {
    id: popup

    property string titleName
    property string description

    width: 400
    height: 167
    titleBarHeight: 0

    onOpened: okButton.forceActiveFocus()

    TitleBarPopupNotification {
        width: parent.width
        titleName: popup.titleName
        onClosed: popup.close()
    }

    Text {
        objectName: "description"
        x: 17
        y: 61
        width: 368
        height: 48
        text: popup.description
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: UiStyle.layer9
        font.family: UiStyle.interFontFamily
        font.pixelSize: 13
    }

    Rectangle {
        id: okButton
        objectName: "okButton"
        x: 300
        y: 123
        width: 84.97
        height: 25
        radius: 4
        color: UiStyle.backgroundPopupNotificationButton
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: "OK"
        Accessible.onPressAction: popup.close()

        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                popup.close()
            }
        }

        Text {
            anchors.centerIn: parent
            text: "OK"
            color: "#000000"
            font.family: UiStyle.interFontFamily
            font.pixelSize: 12
        }

        // Outside the yellow button, where it shows.
        FocusFrame {
            anchors.margins: -3
            radius: parent.radius + 2
            visible: okButton.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: popup.close()
        }
    }
}
