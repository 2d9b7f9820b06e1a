import QtQuick 2.15
import UiStyle 1.0

// A text button with an optional icon before or after the text. Takes keyboard focus
// with Tab; Enter, Return and Space emit pressButton, a click emits clicked.
Rectangle {
    id: button

    property string text
    property url iconSource
    property bool iconOnRight: false
    property int iconSize: 12
    property string btnName: text
    property string btnDescription
    property color textColor: UiStyle.layer9
    property int textSize: 10
    property int textWeight: Font.DemiBold
    property real textLetterSpacing: 2
    readonly property bool pressed: mouseArea.pressed
    readonly property bool hovered: mouseArea.containsMouse

    signal clicked()
    signal pressButton()

    implicitWidth: content.implicitWidth + 24
    implicitHeight: 32
    radius: 2
    color: UiStyle.buttonBackgroundColor
    opacity: enabled ? 1.0 : 0.6
    activeFocusOnTab: enabled

    Accessible.role: Accessible.Button
    Accessible.name: btnName
    Accessible.description: btnDescription
    Accessible.onPressAction: button.clicked()

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            button.pressButton()
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        layoutDirection: button.iconOnRight ? Qt.RightToLeft : Qt.LeftToRight

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: button.iconSize
            height: button.iconSize
            visible: button.iconSource.toString().length > 0
            source: button.iconSource
            sourceSize: Qt.size(button.iconSize * 2, button.iconSize * 2)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            color: button.pressed ? "#000000" : button.textColor
            font.family: UiStyle.fontFamily
            font.pixelSize: button.textSize
            font.weight: button.textWeight
            font.letterSpacing: button.textLetterSpacing
        }
    }

    FocusFrame {
        radius: parent.radius
        visible: button.activeFocus
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
