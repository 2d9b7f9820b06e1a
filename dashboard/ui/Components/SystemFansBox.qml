import QtQuick 2.15
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0

// One side's fans: the average speed of the fans this machine has on that side and,
// behind SHOW ALL, each fan's speed. Where the machine's profile lists no fans for the
// side (the GPU side of a Velmora Lite or Quenby Lite), only the average is shown and
// the box is smaller.
AppPanel {
    id: box

    // cpuFanModel or gpuFanModel.
    property var fanModel
    property bool gpu: false
    property bool expanded: false
    // -1 while no shown fan has a reading.
    property int average: -1

    readonly property string sideName: gpu ? "GPU" : "CPU"
    readonly property var side: gpu ? Zeph.machineProfile.gpu : Zeph.machineProfile.cpu
    readonly property int fansShown: side.fans
    readonly property bool listVisible: side.fanList
    readonly property int rowHeight: 24
    readonly property int collapsedHeight: 213 - (listVisible ? 0 : 78)

    implicitHeight: collapsedHeight + (expanded && listVisible ? fanList.height + 30 : 0)
    clip: true

    Behavior on implicitHeight {
        NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
    }

    // The rounded mean of the shown fans that have a reading; a side whose cooler does
    // not answer shows no average, as it shows no temperature.
    function recompute() {
        let sum = 0
        let counted = 0
        const rows = Math.min(fansShown, fanModel.count)
        for (let row = 0; row < rows; ++row) {
            const rpm = fanModel.get(row).rpm
            if (rpm >= 0) {
                sum += rpm
                ++counted
            }
        }
        average = counted > 0 ? Math.round(sum / counted) : -1
    }

    // A fan's speed as its row shows it.
    function rowText(rpm) {
        if (gpu && appSettings.isOtherGpus)
            return "      --"
        if (rpm > 0)
            return String(rpm)
        if ((Zeph.isVelmora && Zeph.lumiskConncted) || Zeph.isQuenbyLiteConnected)
            return "0"
        return "      --"
    }

    Component.onCompleted: recompute()
    onFansShownChanged: recompute()
    onFanModelChanged: recompute()

    Connections {
        target: box.fanModel
        function onDataChanged() { box.recompute() }
        function onRowsInserted() { box.recompute() }
        function onRowsRemoved() { box.recompute() }
        function onModelReset() { box.recompute() }
    }

    Row {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 16
        spacing: 8

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: "qrc:/asset/Icon_Fan.svg"
            sourceSize: Qt.size(28, 28)
        }
        PanelTitle {
            anchors.verticalCenter: parent.verticalCenter
            text: box.sideName + " FANS"
        }
    }

    TextWithUnit {
        objectName: "average"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.top: header.bottom
        anchors.topMargin: box.listVisible ? 36 : 20
        value: box.average >= 0 ? String(box.average) : "--"
        unit: "RPM AVERAGE"
    }

    ButtonWithIcon {
        id: toggle
        objectName: "showAll"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        y: box.collapsedHeight - height - 16
        visible: box.listVisible
        text: box.expanded ? "HIDE ALL" : "SHOW ALL"
        iconSource: box.expanded ? "qrc:/asset/HideIcon.svg" : "qrc:/asset/DropDownIcon.svg"
        iconOnRight: true
        btnName: text + " " + box.sideName + " fans"
        btnDescription: box.expanded ? "Click to hide the speed of each fan" : "Click to show the speed of each fan"
        onClicked: box.expanded = !box.expanded
        onPressButton: box.expanded = !box.expanded
    }

    Column {
        id: fanList
        objectName: "fanList"
        anchors.top: toggle.bottom
        anchors.topMargin: 15
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: box.listVisible

        Repeater {
            model: box.fanModel
            delegate: Item {
                objectName: "fanRow" + index
                width: fanList.width
                height: box.rowHeight
                visible: index < box.fansShown

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        source: "qrc:/asset/Icon_Fan.svg"
                        sourceSize: Qt.size(24, 24)
                    }
                    Text {
                        objectName: "label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: box.sideName + " " + (index + 1)
                        color: UiStyle.captionTextColor
                        font.family: UiStyle.fontFamily
                        font.pixelSize: 10
                        font.letterSpacing: 2
                    }
                }

                TextWithUnit {
                    objectName: "speed"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    value: box.rowText(model.rpm)
                    unit: "RPM"
                    valueSize: UiStyle.mediumrpmValueSize
                }
            }
        }
    }
}
