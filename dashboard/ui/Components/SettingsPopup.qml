import QtQuick 2.15
import UiStyle 1.0

// "SYSTEM SETTINGS": the menu on the left, the current page on the right. A page is built
// afresh whenever it becomes current, and again when new system information arrives.
DashboardPopup {
    id: popup

    // A notification window has opened: the keyboard comes back into the pop-up.
    function onNotificationShow() {
        body.forceActiveFocus()
    }

    title: "SYSTEM SETTINGS"
    width: 772
    height: 500

    onOpened: body.forceActiveFocus()

    Connections {
        target: systemInformationModel
        function onCompletedFetchData() {
            pageLoader.active = false
            pageLoader.active = true
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: popup.body.forceActiveFocus(Qt.MouseFocusReason)
    }

    SettingsMenu {
        id: menu
        objectName: "settingsMenu"
        x: 0
        y: 17
        width: 249
        height: parent.height - 17 - 50
    }

    Rectangle {
        id: divider
        x: 249
        width: 1
        height: parent.height
        color: UiStyle.titleBarSettingBackgroundColor
    }

    Item {
        id: pageArea
        anchors.left: divider.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Text {
            id: header
            objectName: "pageHeader"
            x: 39
            y: 25
            text: menu.label
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 8
            font.letterSpacing: 6
        }

        Loader {
            id: pageLoader
            objectName: "pageLoader"
            anchors.left: header.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.topMargin: 20
            anchors.bottom: parent.bottom
            source: menu.url
        }
    }
}
