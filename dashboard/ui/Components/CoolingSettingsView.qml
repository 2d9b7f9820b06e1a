import QtQuick 2.15
import UiStyle 1.0

// The cooling page: the preset in force and its activation; in quiet and balanced mode
// the CPU and GPU fans with their temperatures, in custom mode the sensors and the fan
// curve editor. The mode shown is always the tool's.
Item {
    id: view

    // The fan curve tool.
    property var fct
    property bool isSupportHwProfile: false
    // The mode of the activation under way, -1 when none is.
    property int pendingMode: -1

    readonly property bool customMode: fct.fanCurveModel.currentMode === CoolingPresetMode.FanMode.CustomMode
    readonly property bool ixenLE: fct.isIxenLowEnd
    readonly property int gap: 16
    readonly property int sensorsWidth: 292

    signal coolingModeChanged(int tab, bool success)

    // Puts the shown mode on the machine; the outcome comes back as coolingModeChanged.
    function activate() {
        const mode = fct.fanCurveModel.currentMode
        if (fct.applySettings())
            pendingMode = mode
        else
            coolingModeChanged(mode, false)
    }

    Connections {
        target: view.fct
        function onApplySettingsFinished(result) {
            if (view.pendingMode < 0)
                return
            const mode = view.pendingMode
            view.pendingMode = -1
            view.coolingModeChanged(mode, result)
        }
    }

    Text {
        id: header
        text: "PRESETS MANAGER"
        color: UiStyle.layer9
        font.family: UiStyle.fontFamily
        font.pixelSize: 13
        font.weight: Font.Black
        font.letterSpacing: 6
    }

    Column {
        id: leftColumn
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: parent.width - (view.customMode ? view.sensorsWidth + view.gap : 0)
        spacing: view.gap

        CoolingPresetMode {
            id: preset
            objectName: "presetMode"
            width: parent.width
            height: implicitHeight
            currentMode: view.fct.fanCurveModel.currentMode
            hardwareMode: view.fct.fanCurveModel.hardwareMode
            hardwareStateChange: view.fct.fanCurveModel.hardwareStateChange
            isSupportHwProfile: view.isSupportHwProfile
            isIxenLE: view.ixenLE
            onModeSelected: view.fct.fanCurveModel.currentMode = mode
            onApplySetting: view.activate()
        }

        AppPanel {
            objectName: "cpuCooling"
            width: 495
            height: 166
            visible: !view.customMode

            Component.onCompleted: view.fct.ixenLEFanModelsCPUGroup.resetGroupCPU(cpuFanModel, gpuFanModel)

            PanelTitle {
                id: cpuTitle
                x: 16
                y: 12
                text: "CPU COOLING"
            }
            FanTemperatureMonitor {
                objectName: "cpuFanMonitor"
                x: 12
                anchors.top: cpuTitle.bottom
                anchors.topMargin: 10
                fanModel: cpuFanModel
                cooler: CPUcooler
                temperatureTitle: "CPU Temperature"
                // The machines have two CPU fans; the Velmora Lite's third is its system fan.
                shownRows: [0, 1]
            }
        }

        AppPanel {
            objectName: "gpuCooling"
            width: view.ixenLE ? 250 : 740
            height: 166
            visible: !view.customMode

            Component.onCompleted: view.fct.ixenLEFanModelsGPUGroup.resetGroupGPU(cpuFanModel, gpuFanModel)

            PanelTitle {
                id: gpuTitle
                objectName: "gpuTitle"
                x: 16
                y: 12
                text: view.ixenLE ? "SYSTEM COOLING" : "GPU COOLING"
            }
            FanTemperatureMonitor {
                objectName: "gpuFanMonitor"
                x: 8
                anchors.top: gpuTitle.bottom
                anchors.topMargin: 10
                spacing: view.ixenLE ? 0 : 10
                fanModel: view.ixenLE ? cpuFanModel : gpuFanModel
                cooler: GPUcooler
                gpu: true
                temperatureTitle: "GPU Temperature"
                fanName: view.ixenLE ? "SYS FAN" : ""
                shownRows: view.ixenLE ? [2] : [0, 1, 2]
            }
        }

        FanSettings {
            objectName: "fanSettings"
            width: parent.width
            height: parent.height - preset.height - view.gap
            visible: view.customMode
            fct: view.fct
        }
    }

    Item {
        objectName: "sensors"
        anchors.top: leftColumn.top
        anchors.right: parent.right
        width: view.sensorsWidth
        height: 547
        visible: view.customMode

        PanelTitle {
            id: sensorsTitle
            text: "SENSORS"
        }

        Column {
            anchors.top: sensorsTitle.bottom
            anchors.topMargin: 12
            spacing: 10

            TemperatureMonitor {
                objectName: "cpuSensor"
                width: 234
                height: 122
                cooler: CPUcooler
                thermometerVisible: false
            }
            TemperatureMonitor {
                objectName: "gpuSensor"
                width: 234
                height: 122
                cooler: GPUcooler
                gpu: true
                thermometerVisible: false
            }

            Loader {
                active: !view.ixenLE
                sourceComponent: Column {
                    spacing: 10

                    Grid {
                        objectName: "cpuGrid"
                        columns: 2

                        Repeater {
                            model: cpuFanModel
                            delegate: ShortSensorCompoment {
                                // The third CPU fan is the Velmora Lite's system fan.
                                visible: index < 2
                                label: "CPU " + (index + 1)
                                rpm: model.rpm
                            }
                        }
                    }
                    Grid {
                        objectName: "gpuGrid"
                        columns: 2

                        Repeater {
                            model: gpuFanModel
                            delegate: ShortSensorCompoment {
                                height: 55
                                label: "GPU " + (index + 1)
                                rpm: model.rpm
                            }
                        }
                    }
                }
            }

            Loader {
                active: view.ixenLE
                sourceComponent: Grid {
                    objectName: "systemGrid"
                    columns: 2

                    Component.onCompleted: view.fct.ixenLEFanModels.resetFanModel(cpuFanModel, gpuFanModel)

                    Repeater {
                        model: cpuFanModel
                        delegate: ShortSensorCompoment {
                            height: 55
                            label: ["CPU 1", "CPU 2", "SYS FAN"][index]
                            rpm: model.rpm
                        }
                    }
                }
            }
        }
    }
}
