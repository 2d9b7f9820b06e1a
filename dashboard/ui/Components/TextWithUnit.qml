import QtQuick 2.15
import UiStyle 1.0

// A value followed by its unit in a small frame, such as "45 ºC" or "1200 RPM". The
// average fan speed explains itself in a tooltip.
Item {
    id: textWithUnit

    property string value
    property string unit
    property color valueColor: UiStyle.layer9
    property int valueSize: UiStyle.largerpmValueSize
    property bool extraBold: false
    property bool unitFrameVisible: true

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        spacing: 6

        Text {
            id: valueText
            objectName: "value"
            text: textWithUnit.value
            textFormat: Text.PlainText
            color: textWithUnit.valueColor
            font.family: UiStyle.fontFamily
            font.pixelSize: textWithUnit.valueSize
            font.weight: textWithUnit.extraBold ? Font.ExtraBold : Font.Bold

            MouseArea {
                id: valueArea
                anchors.fill: parent
                hoverEnabled: textWithUnit.unit === "RPM AVERAGE"
            }

            ToolTipContent {
                visible: valueArea.hoverEnabled && valueArea.containsMouse
                text: "RPM speeds are optimized for thermals<br>and performance based on workloads"
            }
        }

        Rectangle {
            objectName: "unitFrame"
            // The frame stands on the value's baseline.
            y: Math.max(0, valueText.baselineOffset - height + 2)
            width: unitText.implicitWidth + 8
            height: unitText.implicitHeight + 2
            radius: 2
            color: textWithUnit.unitFrameVisible ? UiStyle.unitFrameColor : "transparent"

            Text {
                id: unitText
                objectName: "unit"
                anchors.centerIn: parent
                text: textWithUnit.unit
                textFormat: Text.PlainText
                color: UiStyle.obscureTextColor
                font.family: UiStyle.fontFamily
                font.pixelSize: 8
                font.weight: Font.DemiBold
                font.letterSpacing: 1
            }
        }
    }
}
