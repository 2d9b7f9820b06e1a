import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import UiStyle 1.0

// A flat button that is only an icon: white, light grey while hovered, grey when
// disabled. Takes keyboard focus with Tab; Enter, Return and Space click it.
Item {
    id: button

    property url source
    property real iconSize: 20
    property string toolTipText
    property string btnName
    property string btnDescription
    readonly property bool hovered: mouseArea.containsMouse

    signal clicked()
    signal pressAndHold()
    signal released()

    implicitWidth: iconSize + 8
    implicitHeight: iconSize + 8
    activeFocusOnTab: enabled

    Accessible.role: Accessible.Button
    Accessible.name: btnName
    Accessible.description: btnDescription
    Accessible.onPressAction: button.clicked()

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            button.clicked()
        }
    }

    Image {
        id: icon
        anchors.centerIn: parent
        width: button.iconSize
        height: button.iconSize
        source: button.source
        sourceSize: Qt.size(button.iconSize * 2, button.iconSize * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }

    ColorOverlay {
        anchors.fill: icon
        source: icon
        color: !button.enabled ? UiStyle.iconDisabledColor
                               : button.hovered ? UiStyle.iconHoverColor : UiStyle.layer9
    }

    FocusFrame {
        visible: button.activeFocus
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
        onPressAndHold: button.pressAndHold()
        onReleased: button.released()
    }

    ToolTipContent {
        visible: button.toolTipText.length > 0 && button.hovered
        text: button.toolTipText
    }
}
