import QtQuick 2.15
import UiStyle 1.0

// A row of small panels, one per fan of a cooling side: the fan's speed, and the side's
// temperature with its history chart. Only the rows listed in shownRows get a panel.
Row {
    id: monitor

    // cpuFanModel or gpuFanModel.
    property var fanModel
    // CPUcooler or GPUcooler.
    property alias cooler: reading.cooler
    property alias gpu: reading.gpu
    property string temperatureTitle
    // A name for every panel; empty names them "FAN #" and their number.
    property string fanName
    property var shownRows: [0, 1, 2]

    readonly property int panelWidth: 234
    readonly property int panelHeight: 122

    spacing: 10

    CoolerReading {
        id: reading
    }

    Repeater {
        model: monitor.fanModel
        delegate: Rectangle {
            readonly property bool shown: monitor.shownRows.indexOf(index) >= 0

            objectName: "fanPanel" + index
            width: shown ? monitor.panelWidth : 0
            height: monitor.panelHeight
            visible: shown
            radius: 4
            color: UiStyle.windowBackgroundColor

            Text {
                id: nameText
                objectName: "fanName"
                x: 12
                y: 12
                text: monitor.fanName.length > 0 ? monitor.fanName : "FAN #" + (index + 1)
                textFormat: Text.PlainText
                color: UiStyle.layer9
                font.family: UiStyle.fontFamily
                font.pixelSize: 8
                font.letterSpacing: 3
            }

            TextWithUnit {
                id: speed
                objectName: "speed"
                anchors.left: nameText.left
                anchors.top: nameText.bottom
                anchors.topMargin: 4
                value: model.rpm >= 0 ? String(model.rpm) : "--"
                unit: "RPM"
                valueSize: UiStyle.mediumrpmValueSize
            }

            Text {
                id: temperatureTitleText
                anchors.left: nameText.left
                anchors.top: speed.bottom
                anchors.topMargin: 10
                text: monitor.temperatureTitle
                textFormat: Text.PlainText
                color: UiStyle.captionTextColor
                font.family: UiStyle.fontFamily
                font.pixelSize: 8
            }

            TextWithUnit {
                objectName: "temperature"
                anchors.left: nameText.left
                anchors.top: temperatureTitleText.bottom
                value: reading.valueText
                unit: "ºC"
                valueColor: reading.bandColor
            }

            TemperatureChart {
                objectName: "chart"
                x: 118
                y: 40
                width: parent.width - x - 12
                height: parent.height - y - 14
                values: monitor.cooler.listTempValue
                lineColor: reading.bandColor
                fillVisible: reading.hasData && !reading.otherGpu
            }
        }
    }
}
