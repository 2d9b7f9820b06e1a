import QtQuick 2.15
import QtGraphicalEffects 1.15
import UiStyle 1.0

// The large rounded button of the software version page, with an optional icon before
// its text and a ripple from each press. Takes keyboard focus with Tab while active;
// a click, Enter or Return emits clicked.
Item {
    id: button

    property string text
    property url setIcon
    property int iconSize: 14
    property bool isActive: true
    property string btnName: text
    property string btnDescription
    // Drawn faded over a shadow, as the software version page shows its buttons.
    property bool shadowed: false
    readonly property bool hovered: mouseArea.containsMouse
    readonly property bool pressed: mouseArea.pressed

    signal clicked()

    implicitWidth: 43
    implicitHeight: 43
    enabled: isActive
    activeFocusOnTab: isActive
    opacity: shadowed ? 0.6 : 1.0

    Accessible.role: Accessible.Button
    Accessible.name: btnName
    Accessible.description: btnDescription
    Accessible.onPressAction: button.clicked()

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            button.clicked()
        }
    }

    DropShadow {
        anchors.fill: face
        source: face
        visible: button.shadowed
        verticalOffset: 4
        radius: 8
        samples: 17
        color: "#000000"
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: 16
        clip: true
        color: button.pressed ? UiStyle.pressedBackgroundButton
                              : button.hovered ? UiStyle.hoveredBackgroundButton : UiStyle.backgroundButton

        Behavior on color {
            ColorAnimation { duration: 200; easing.type: Easing.Linear }
        }

        // Grows around the press point.
        Rectangle {
            id: ripple
            property real size: 0
            property point centre
            x: centre.x - size / 2
            y: centre.y - size / 2
            width: size
            height: size
            radius: 16
            color: UiStyle.layer9
            opacity: 0
        }

        Row {
            anchors.centerIn: parent
            spacing: 11

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: button.iconSize
                height: button.iconSize
                visible: button.isActive && button.setIcon.toString().length > 0
                source: button.setIcon
                sourceSize: Qt.size(button.iconSize * 2, button.iconSize * 2)
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.pressed ? "#000000" : button.hovered ? UiStyle.layer9 : UiStyle.cancelTextColor
                opacity: button.enabled ? 1.0 : 0.2
                font.family: UiStyle.fontFamily
                font.pixelSize: 8
                font.letterSpacing: 1.5
            }
        }
    }

    ParallelAnimation {
        id: rippleAnimation
        NumberAnimation { target: ripple; property: "size"; from: 0; to: button.width * 2.5; duration: 200 }
        NumberAnimation { target: ripple; property: "opacity"; from: 0.9; to: 0; duration: 200 }
    }

    FocusFrame {
        radius: face.radius
        visible: button.activeFocus
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: {
            ripple.centre = Qt.point(mouse.x, mouse.y)
            rippleAnimation.restart()
        }
        onClicked: button.clicked()
    }
}
