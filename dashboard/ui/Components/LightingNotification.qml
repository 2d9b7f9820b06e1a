import QtQuick 2.15
import UiStyle 1.0

// Brightness indicator: a sun and a bar filled as far as the lighting brightness (0 to 255).
// It has no buttons; the window closes itself a few seconds after the last change.
Rectangle {
    id: indicator

    readonly property int level: Math.max(0, Math.min(255, ligtingNotification.brightnessLevel))

    width: ligtingNotification.getWidth()
    height: ligtingNotification.getHeight()
    radius: 8
    color: UiStyle.windowBackgroundColor
    border.width: 1
    border.color: UiStyle.windowBorderColor

    Accessible.role: Accessible.AlertMessage
    Accessible.name: "Brightness. " + Math.round(level * 100 / 255) + " %"

    Component.onCompleted: forceActiveFocus()

    Row {
        anchors.centerIn: parent
        spacing: 16

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: "qrc:/asset/Increase.svg"
            sourceSize: Qt.size(48, 48)
        }

        Rectangle {
            id: bar
            objectName: "brightnessBar"
            anchors.verticalCenter: parent.verticalCenter
            width: 194
            height: 5
            radius: height / 2
            color: UiStyle.brightnessTrackColor

            Rectangle {
                objectName: "brightnessFill"
                width: bar.width * indicator.level / 255
                height: parent.height
                radius: parent.radius
                color: UiStyle.layer9
            }
        }
    }
}
