import QtQuick 2.15
import UiStyle 1.0

// What a screen shows of a cooler's temperature: the value, or "--" without a reading,
// and the colour of its band. The history chart gets its fill from the first reading on.
QtObject {
    id: reading

    // CPUcooler or GPUcooler.
    property var cooler
    property bool gpu: false
    property bool hasData: false

    // A machine whose graphics card is not ours has no GPU temperature to show.
    readonly property bool otherGpu: gpu && appSettings.isOtherGpus
    readonly property string valueText: cooler && !otherGpu && cooler.currentTempValue > 0
                                        ? String(cooler.currentTempValue) : "--"
    readonly property color bandColor: !cooler ? UiStyle.lowTextColor
                                               : cooler.isHot ? UiStyle.highTextColor
                                                              : cooler.isWarm ? UiStyle.middleTextColor
                                                                              : UiStyle.lowTextColor

    property Connections readings: Connections {
        target: reading.cooler
        function onDataTempChanged() {
            reading.hasData = true
        }
    }
}
