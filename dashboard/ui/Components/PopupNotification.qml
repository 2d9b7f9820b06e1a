import QtQuick 2.15
import UiStyle 1.0

// A small modal message with an OK button and, when it has an address, the address in a
// field to select or copy with its COPY button.
DashboardPopup {
    id: popup

    property string titleName
    property string description
    property string address

    width: 400
    height: address.length > 0 ? 207 : 167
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
        objectName: "addressBox"
        visible: popup.address.length > 0
        x: 17
        y: 111
        width: 282
        height: 28
        radius: 4
        color: UiStyle.componentBackgroundColor
        border.width: 1
        border.color: addressField.activeFocus ? UiStyle.borderFocusColor : UiStyle.windowBorderColor

        TextInput {
            id: addressField
            objectName: "address"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            verticalAlignment: TextInput.AlignVCenter
            text: popup.address
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: parent.visible
            clip: true
            color: UiStyle.layer9
            selectionColor: UiStyle.obscureTextColor
            font.family: UiStyle.interFontFamily
            font.pixelSize: 12
            Accessible.name: "Address"
        }
    }

    Rectangle {
        id: copyButton
        objectName: "copyButton"
        visible: popup.address.length > 0
        x: 307
        y: 113
        width: 77
        height: 24
        radius: 4
        color: UiStyle.backgroundPopupNotificationButton
        activeFocusOnTab: visible

        function copy() {
            addressField.selectAll()
            addressField.copy()
            addressField.deselect()
        }

        Accessible.role: Accessible.Button
        Accessible.name: "Copy the address"
        Accessible.onPressAction: copy()

        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                copyButton.copy()
            }
        }

        Text {
            anchors.centerIn: parent
            text: "COPY"
            color: "#000000"
            font.family: UiStyle.interFontFamily
            font.pixelSize: 12
        }

        FocusFrame {
            anchors.margins: -3
            radius: parent.radius + 2
            visible: copyButton.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: copyButton.copy()
        }
    }

    Rectangle {
        id: okButton
        objectName: "okButton"
        x: 300
        y: popup.height - 44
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
