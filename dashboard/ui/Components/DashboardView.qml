import QtQuick 2.15
import Qt.zephManager.qobjectSingleton 1.0

// The home page: the lighting on the left; on the right the CPU and GPU columns, each a
// temperature monitor over its fan box. Sizes follow the page's height, laid out for a
// page of 986 x 567.
Item {
    id: view

    signal openRGBEffectSelector()
    signal openRGBColorSelector()

    readonly property real heightRatio: height / 567
    readonly property int gap: 8
    readonly property int fansBoxHeight: 213

    LightingBox {
        id: lighting
        objectName: "lightingBox"
        width: (view.width - 34) / 2
        height: 400 * view.heightRatio
        lightingModel: Zeph.lightingModel
        onOpenRGBEffectSelector: view.openRGBEffectSelector()
        onOpenRGBColorSelector: view.openRGBColorSelector()
    }

    Item {
        id: coolers
        anchors.left: lighting.right
        anchors.leftMargin: 34
        anchors.right: parent.right
        height: parent.height

        readonly property real columnWidth: (width - view.gap) / 2
        readonly property real monitorHeight: lighting.height - view.fansBoxHeight - view.gap

        TemperatureMonitor {
            id: cpuMonitor
            objectName: "cpuMonitor"
            width: coolers.columnWidth
            height: coolers.monitorHeight
            cooler: CPUcooler
        }
        SystemFansBox {
            objectName: "cpuFans"
            anchors.top: cpuMonitor.bottom
            anchors.topMargin: view.gap
            width: coolers.columnWidth
            height: implicitHeight
            fanModel: cpuFanModel
        }

        TemperatureMonitor {
            id: gpuMonitor
            objectName: "gpuMonitor"
            anchors.right: parent.right
            width: coolers.columnWidth
            height: coolers.monitorHeight
            cooler: GPUcooler
            gpu: true
        }
        SystemFansBox {
            objectName: "gpuFans"
            anchors.top: gpuMonitor.bottom
            anchors.topMargin: view.gap
            anchors.right: parent.right
            width: coolers.columnWidth
            height: implicitHeight
            fanModel: gpuFanModel
            gpu: true
        }
    }
}
