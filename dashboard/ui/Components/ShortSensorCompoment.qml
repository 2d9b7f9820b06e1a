import QtQuick 2.15
import UiStyle 1.0

// One fan of the sensors panel: its name and, beside it, its speed over the unit.
Item {
    id: sensor

    property string label
    property int rpm: -1

    width: 120
    height: 45

    Rectangle {
        width: 114
        height: 39
        radius: 6
        color: UiStyle.componentBackgroundColor

        Text {
            objectName: "label"
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: sensor.label
            textFormat: Text.PlainText
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: sensor.label === "SYS FAN" ? 10 : 15
            font.weight: Font.DemiBold
        }

        Column {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter

            Text {
                objectName: "speed"
                anchors.right: parent.right
                text: sensor.rpm >= 0 ? String(sensor.rpm) : "--"
                textFormat: Text.PlainText
                color: UiStyle.layer9
                font.family: UiStyle.fontFamily
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            Text {
                anchors.right: parent.right
                text: "RPM"
                color: UiStyle.obscureTextColor
                font.family: UiStyle.fontFamily
                font.pixelSize: 9
            }
        }
    }
}
