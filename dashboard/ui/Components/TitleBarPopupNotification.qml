import QtQuick 2.15
import UiStyle 1.0

// The title bar of the small message pop-ups: the title and a close icon that the
// keyboard does not reach.
Rectangle {
    id: titleBar

    property string titleName
    property color textColor: UiStyle.layer9
    property real interRadius: 7

    signal closed()

    height: 38
    radius: interRadius
    color: UiStyle.titleBarSettingBackgroundColor

    Accessible.role: Accessible.TitleBar
    Accessible.name: titleName

    // Only the top corners are rounded.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(titleBar.interRadius, parent.height)
        color: parent.color
    }

    Text {
        x: 17
        y: 11
        text: titleBar.titleName
        textFormat: Text.PlainText
        color: titleBar.textColor
        font.family: UiStyle.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    Image {
        objectName: "closeIcon"
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        source: "qrc:/asset/close_icon.png"
        sourceSize: Qt.size(20, 20)

        MouseArea {
            anchors.fill: parent
            anchors.margins: -5
            cursorShape: Qt.PointingHandCursor
            onClicked: titleBar.closed()
        }
    }
}
