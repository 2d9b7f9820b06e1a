import QtQuick 2.15
import QtGraphicalEffects 1.15
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0

// One cooling side's temperature: its title for the machine, the current value in the
// colour of its band and the history chart. A side without a reading shows "--".
AppPanel {
    id: monitor

    // CPUcooler or GPUcooler.
    property alias cooler: reading.cooler
    property alias gpu: reading.gpu
    property bool thermometerVisible: true
    readonly property color bandColor: reading.bandColor

    readonly property string title: {
        if (Zeph.isQuenbyLiteConnected)
            return gpu ? "GPU TEMPERATURE" : "CPU COOLANT"
        if (!Zeph.isVelmora)
            return gpu ? "GPU COOLANT" : "CPU COOLANT"
        return gpu ? "GPU TEMPERATURE" : "CPU TEMPERATURE"
    }

    CoolerReading {
        id: reading
    }

    PanelTitle {
        id: titleText
        objectName: "title"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 16
        text: monitor.title
    }

    Row {
        id: valueRow
        anchors.top: titleText.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.leftMargin: 12
        spacing: 4

        Item {
            width: 24
            height: 32
            visible: monitor.thermometerVisible

            Image {
                id: thermometer
                anchors.fill: parent
                source: "qrc:/asset/Icon_Temp.svg"
                sourceSize: Qt.size(48, 64)
                fillMode: Image.PreserveAspectFit
                visible: false
            }
            ColorOverlay {
                objectName: "thermometer"
                anchors.fill: thermometer
                source: thermometer
                color: reading.bandColor
            }
        }

        TextWithUnit {
            objectName: "temperature"
            anchors.verticalCenter: parent.verticalCenter
            value: reading.valueText
            unit: "ºC"
            valueColor: reading.bandColor
        }
    }

    TemperatureChart {
        objectName: "chart"
        anchors.top: valueRow.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 12
        values: monitor.cooler.listTempValue
        lineColor: reading.bandColor
        fillVisible: reading.hasData && !reading.otherGpu
    }
}
