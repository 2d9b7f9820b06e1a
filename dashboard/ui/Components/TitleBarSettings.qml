import QtQuick 2.15
import UiStyle 1.0

// Title bar of the pop-ups: the title at the left, a close button at the right. Only the
// top corners follow the pop-up's radius. It takes keyboard focus (without a frame) when
// a pop-up moves the keyboard away from its body.
Rectangle {
    id: titleBar

    property string title
    property color titleColor: UiStyle.captionTextColor

    signal closed()

    color: UiStyle.titleBarSettingBackgroundColor

    Accessible.role: Accessible.TitleBar
    Accessible.name: title

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(parent.radius, parent.height)
        color: parent.color
    }

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: closeButton.left
        anchors.verticalCenter: parent.verticalCenter
        text: titleBar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: titleBar.titleColor
        font.family: UiStyle.fontFamily
        font.pixelSize: UiStyle.titleTextPopupFont
        font.letterSpacing: 6
    }

    IconButton {
        id: closeButton
        objectName: "popupCloseButton"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        iconSize: 16
        source: "qrc:/asset/close_icon.png"
        btnName: "Close"
        btnDescription: "Click to close popup " + titleBar.title
        onClicked: titleBar.closed()
    }
}
