import QtQuick 2.15
import UiStyle 1.0

// A tab of the title bar: its text lights up while hovered or active.
Item {
    id: tab

    property string text
    property bool active: false
    readonly property bool hovered: mouseArea.containsMouse

    signal activated()

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 32
    activeFocusOnTab: true

    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.onPressAction: tab.activated()

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            tab.activated()
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: tab.text
        color: UiStyle.layer9
        opacity: tab.hovered || tab.active ? 1.0 : 0.6
        font.family: UiStyle.fontFamily
        font.pixelSize: 10
        font.letterSpacing: 1.5
    }

    FocusFrame {
        visible: tab.activeFocus
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: tab.activated()
    }
}
