import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"

// The cooling page's preset choice and activation on the real fan curve tool, over a
// data folder of its own: the buttons follow the tool's mode, also one the controller
// reports; ACTIVATE's rule; the panels of each mode and machine.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 986
    height: 595

    TestCase {
        id: test
        name: "CoolingPresets"
        when: windowShown

        readonly property var fct: Zeph.fanCurveTool
        readonly property var curves: Zeph.fanCurveTool.fanCurveModel

        Component {
            id: viewComponent
            CoolingSettingsView {
                anchors.fill: parent
                fct: Zeph.fanCurveTool
            }
        }

        SignalSpy {
            id: modeSpy
            signalName: "coolingModeChanged"
        }

        function createView(properties) {
            const view = createTemporaryObject(viewComponent, stage, properties || {})
            modeSpy.clear()
            modeSpy.target = view
            return view
        }

        function selectedRadios(view) {
            const selected = []
            for (let i = 0; i < 3; ++i) {
                if (findChild(findChild(view, "radio" + i), "dot").visible)
                    selected.push(i)
            }
            return selected
        }

        function init() {
            feeder.setMachine("velmora")
            feeder.hardwareStateChange(false)
            feeder.controllerMode(1)
        }

        // A mode the controller reports moves the buttons and the panels, also after the
        // user clicked one: no click may cut the buttons off the tool.
        function test_buttonsFollowTheController_data() {
            return [
                { tag: "quiet", mode: 0, monitors: true },
                { tag: "balanced", mode: 1, monitors: true },
                { tag: "custom", mode: 2, monitors: false },
            ]
        }

        function test_buttonsFollowTheController(data) {
            const view = createView()
            mouseClick(findChild(view, "radio" + ((data.mode + 1) % 3)))
            compare(curves.currentMode, (data.mode + 1) % 3)

            feeder.controllerMode(data.mode)
            compare(selectedRadios(view), [data.mode])
            compare(findChild(view, "presetMode").currentMode, data.mode)
            compare(findChild(view, "cpuCooling").visible, data.monitors)
            compare(findChild(view, "gpuCooling").visible, data.monitors)
            compare(findChild(view, "fanSettings").visible, !data.monitors)
            compare(findChild(view, "sensors").visible, !data.monitors)
        }

        function test_clicksAndKeysChooseTheMode() {
            const view = createView()
            mouseClick(findChild(view, "radio0"))
            compare(curves.currentMode, 0)
            compare(selectedRadios(view), [0])

            findChild(view, "radio0").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Right)
            compare(curves.currentMode, 1)
            verify(findChild(view, "radio1").activeFocus)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(curves.currentMode, 2)
            verify(findChild(view, "radio2").activeFocus)
            keyClick(Qt.Key_Left)
            compare(curves.currentMode, 1)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(curves.currentMode, 0)
            verify(findChild(view, "radio0").activeFocus)
        }

        // While the machine takes a mode, the buttons and ACTIVATE are locked; ACTIVATE
        // tells why when pointed at.
        function test_lockedWhileTheHardwareChanges() {
            const view = createView()
            feeder.hardwareStateChange(true)
            for (let i = 0; i < 3; ++i)
                verify(!findChild(view, "radio" + i).enabled)
            mouseClick(findChild(view, "radio0"))
            compare(curves.currentMode, 1)
            verify(!findChild(view, "activate").enabled)
            mouseMove(findChild(view, "activate"), 45, 14)
            tryCompare(findChild(view, "activeToolTip"), "visible", true)

            feeder.hardwareStateChange(false)
            mouseClick(findChild(view, "radio0"))
            compare(curves.currentMode, 0)
        }

        function test_activateRule_data() {
            return [
                { tag: "hardware profiles, same preset", hw: true, mode: 1, hardware: 1, changing: false, enabled: false },
                { tag: "hardware profiles, other preset", hw: true, mode: 0, hardware: 1, changing: false, enabled: true },
                { tag: "hardware profiles, custom again", hw: true, mode: 2, hardware: 2, changing: false, enabled: true },
                { tag: "older firmware, same preset", hw: false, mode: 1, hardware: 1, changing: false, enabled: true },
                { tag: "activation under way", hw: false, mode: 0, hardware: 1, changing: true, enabled: false },
            ]
        }

        function test_activateRule(data) {
            const view = createView({ isSupportHwProfile: data.hw })
            feeder.hardwareMode(data.hardware, "BALANCED")
            curves.currentMode = data.mode
            feeder.hardwareStateChange(data.changing)
            const activate = findChild(view, "activate")
            compare(activate.enabled, data.enabled)
            mouseMove(activate, 45, 14)
            if (!data.enabled)
                tryCompare(findChild(view, "activeToolTip"), "visible", true)
            else
                compare(findChild(view, "activeToolTip").visible, false)
        }

        // The scene's controller never answers: the activation fails, says so, and
        // leaves the page free to pick another mode.
        function test_activationWithoutAnAnswer() {
            const view = createView()
            mouseClick(findChild(view, "radio0"))
            findChild(view, "activate").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            modeSpy.wait(10000)
            compare(modeSpy.signalArguments[0][0], 0)
            compare(modeSpy.signalArguments[0][1], false)
            compare(curves.hardwareStateChange, false)
            compare(curves.hardwareMode, 1)
            mouseClick(findChild(view, "radio2"))
            compare(curves.currentMode, 2)
        }

        function test_descriptions_data() {
            const recommended = "Vorlant's recommended mode for any task, game, or application."
            return [
                { tag: "quiet", machine: "velmora", mode: 0, text: "Low fan curve mode ideal for light tasks that do not impact CPU/GPU temperatures." },
                { tag: "quiet, Velmora Lite", machine: "velmora-lite", mode: 0, text: recommended },
                { tag: "balanced", machine: "velmora", mode: 1, text: recommended },
                { tag: "custom", machine: "velmora-lite", mode: 2, text: "Custom mode which will enable you to customize and save fan curve profiles." },
            ]
        }

        function test_descriptions(data) {
            feeder.setMachine(data.machine)
            const view = createView()
            curves.currentMode = data.mode
            compare(findChild(view, "description").text, data.text)
        }

        function shownPanels(monitor) {
            const names = []
            for (let i = 0; i < 3; ++i) {
                const panel = findChild(monitor, "fanPanel" + i)
                if (panel && panel.visible && panel.width > 0)
                    names.push(findChild(panel, "fanName").text + " " + findChild(findChild(panel, "speed"), "value").text)
            }
            return names
        }

        // Each side shows the fans the machine has there, with the live speeds and
        // temperatures of the models.
        function test_monitorsPerMachine_data() {
            return [
                { tag: "Velmora", machine: "velmora", title: "GPU COOLING", gpuWidth: 740,
                  cpu: ["FAN #1 900", "FAN #2 910"], gpu: ["FAN #1 1200", "FAN #2 1210", "FAN #3 1220"] },
                { tag: "Velmora Lite", machine: "velmora-lite", title: "SYSTEM COOLING", gpuWidth: 250,
                  cpu: ["FAN #1 900", "FAN #2 910"], gpu: ["SYS FAN 920"] },
            ]
        }

        function test_monitorsPerMachine(data) {
            feeder.setMachine(data.machine)
            const view = createView()
            curves.currentMode = 1
            feeder.fans(0, [900, 910, 920])
            feeder.fans(1, [1200, 1210, 1220])
            feeder.temperature(0, 47)
            feeder.temperature(1, 58)
            const gpuPanel = findChild(view, "gpuCooling")
            compare(gpuPanel.width, data.gpuWidth)
            compare(shownPanels(findChild(view, "cpuFanMonitor")), data.cpu)
            compare(shownPanels(findChild(view, "gpuFanMonitor")), data.gpu)
            const gpuMonitor = findChild(view, "gpuFanMonitor")
            compare(findChild(findChild(findChild(gpuMonitor, "fanPanel2"), "temperature"), "value").text, "58")
            const cpuMonitor = findChild(view, "cpuFanMonitor")
            compare(findChild(findChild(findChild(cpuMonitor, "fanPanel0"), "temperature"), "value").text, "47")
            verify(findChild(view, "cpuCooling").width >= cpuMonitor.width + 12, "the CPU fans fit their panel")
            verify(gpuPanel.width >= gpuMonitor.x + gpuMonitor.width, "the GPU fans fit their panel")
            compare(findChild(gpuPanel, "gpuTitle").text, data.title)
        }
    }
}
