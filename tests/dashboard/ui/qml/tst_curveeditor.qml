import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"

// Custom mode's fan settings and curve editor on the real fan curve tool, over a data
// folder of its own seeded with "Custom.xml" and "Night.XML": each drag rule, asserted
// in the editor's points and in the profile file on disk; the keyboard; the fan
// selector, the machine's picture, the profile box and RESET.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 700
    height: 420

    TestCase {
        name: "CurveEditor"
        when: windowShown

        readonly property var fct: Zeph.fanCurveTool
        readonly property var curves: Zeph.fanCurveTool.fanCurveModel
        // The editor's graph is 400 by 210 pixels: 4 pixels a degree, 10 RPM a pixel, so
        // that the shipped points sit on whole pixels and a drag from a handle's centre
        // lands where the mouse goes.
        readonly property int gw: 400
        readonly property int gh: 210
        // GPU fan 1 of the shipped custom profile.
        readonly property var shipped: [[40, 600], [50, 800], [60, 1000], [65, 1300], [70, 1600], [75, 1900], [80, 2100]]

        Component {
            id: editorComponent
            FanCurveEditorPanel {
                width: 500
                height: 267
                fct: Zeph.fanCurveTool
            }
        }

        Component {
            id: settingsComponent
            FanSettings {
                width: 680
                height: 417
                fct: Zeph.fanCurveTool
            }
        }

        function pixelX(celsius) {
            return celsius / 100 * gw
        }

        function pixelY(rpm) {
            return gh - rpm / 2100 * gh
        }

        // The editor's points, rounded to what the controller gets.
        function modelPoints() {
            return fct.pointModel.updateData.map(point => [Math.round(point.x * 1000) / 1000, Math.round(point.y * 1000) / 1000])
        }

        function savedPoints(profile, fanIndex) {
            const saved = feeder.savedCurve(profile, fanIndex)
            return saved.temperatures.map((t, i) => [t, saved.rpms[i]])
        }

        // The shipped custom profile, shown in custom mode for GPU fan 1.
        function loadShippedProfile() {
            verify(feeder.restoreProfile("Custom.xml"))
            verify(feeder.restoreProfile("Night.XML"))
            fct.currentProfile = "Custom.xml"
            fct.selectedDeviceIndex = 0
            // Leaving custom mode and coming back reads the profile again.
            curves.currentMode = 1
            curves.currentMode = 2
            compare(modelPoints(), shipped)
        }

        function init() {
            feeder.setMachine("velmora")
            loadShippedProfile()
        }

        function drag(editor, index, toX, toY) {
            const handle = findChild(editor, "handle" + index)
            verify(handle && handle.visible)
            mousePress(handle, 8, 8)
            mouseMove(editor, (handle.x + 8 + toX) / 2, (handle.y + 8 + toY) / 2)
            mouseMove(editor, toX, toY)
            mouseRelease(editor, toX, toY)
        }

        // Where a point ends for a drag towards a temperature and speed; the others that
        // move with it.
        function test_dragRules_data() {
            return [
                { tag: "free place", index: 2, to: [62, 1050], moved: { 2: [62, 1050] } },
                { tag: "onto the left neighbour", index: 2, to: [51, 1050], moved: { 2: [53, 1050] } },
                { tag: "onto the right neighbour", index: 2, to: [63.5, 1050], moved: { 2: [62, 1050] } },
                { tag: "past the right edge and the top", index: 5, to: [115, 2401], moved: { 5: [77, 2100] } },
                { tag: "below the base line", index: 1, to: [50, 0], moved: { 0: [40, 500], 1: [50, 500] } },
                { tag: "onto the base line's step", index: 0, to: [30, 105], moved: { 0: [30, 500] } },
                { tag: "lowered under point 1", index: 3, to: [65, 700], moved: { 1: [50, 700], 2: [60, 700], 3: [65, 700] } },
                { tag: "raised over point 5", index: 3, to: [65, 2000], moved: { 3: [65, 2000], 4: [70, 2000], 5: [75, 2000] } },
                { tag: "released outside the graph", index: 0, to: [-25, -700], moved: { 0: [0, 0] } },
            ]
        }

        function test_dragRules(data) {
            const editor = createTemporaryObject(editorComponent, stage)
            drag(editor, data.index, pixelX(data.to[0]), pixelY(data.to[1]))
            const expected = shipped.map((point, i) => data.moved[i] || point)
            compare(modelPoints(), expected)
            compare(savedPoints("Custom.xml", 0), expected)
        }

        // A handle moves by a pixel per arrow key, under the same rules.
        function test_keyboard() {
            const editor = createTemporaryObject(editorComponent, stage)
            const handle = findChild(editor, "handle2")
            handle.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Right)
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Up)
            compare(modelPoints()[2], [61, 1070])
            compare(savedPoints("Custom.xml", 0)[2], [61, 1070])
            // Point 1 sits 10 °C lower: 40 pixels of Left stop 3 °C above it.
            for (let i = 0; i < 40; ++i)
                keyClick(Qt.Key_Left)
            compare(modelPoints()[2], [53, 1070])
            tryCompare(findChild(handle, "pointToolTip"), "visible", true)
            compare(findChild(handle, "pointToolTip").text, "53 °C<br>1070 RPM")
        }

        function test_handles() {
            const editor = createTemporaryObject(editorComponent, stage)
            const names = []
            for (let i = 0; i < 7; ++i) {
                const handle = findChild(editor, "handle" + i)
                if (handle.visible)
                    names.push(handle.Accessible.name)
            }
            compare(names, ["First point ", "Second point ", "Third point ", "Fourth point ", "Fifth point ", "Sixth point "])
            const third = findChild(editor, "handle2")
            compare(third.x + 8, pixelX(60))
            compare(third.y + 8, pixelY(1000))
            mouseMove(third, 8, 8)
            tryCompare(findChild(third, "pointToolTip"), "visible", true)
            compare(findChild(third, "pointToolTip").text, "60 °C<br>1000 RPM")
        }

        // The fans of each machine, the selected one marked; choosing one edits its curve
        // over its own base line.
        function test_fanSelector_data() {
            return [
                { tag: "Velmora", machine: "velmora", names: ["GPU 1", "GPU 2", "GPU 3", "CPU 1", "CPU 2"], pick: 3, fanIndex: 3,
                  labels: [["GPU 1", 0, 20], ["GPU 2", 5, 80], ["CPU 1", 65, 15], ["CPU 2", 75, 60], ["GPU 3", 130, 60]],
                  picture: "qrc:/asset/Zeph_Image.png" },
                { tag: "Velmora Lite", machine: "velmora-lite", names: ["CPU 1", "CPU 2", "SYS FAN"], pick: 2, fanIndex: 5,
                  labels: [["CPU 1", 65, 15], ["CPU 2", 75, 60], ["SYS FAN", 5, 40]],
                  picture: "qrc:/asset/FansImage.png" },
            ]
        }

        function test_fanSelector(data) {
            feeder.setMachine(data.machine)
            const settings = createTemporaryObject(settingsComponent, stage)
            const names = []
            for (let i = 0; i < data.names.length; ++i)
                names.push(findChild(settings, "fanButton" + i).text)
            compare(names, data.names)

            const labels = []
            for (let i = 0; i < data.labels.length; ++i) {
                const label = findChild(settings, "fanLabel" + i)
                labels.push([label.text, label.y, label.x])
            }
            compare(labels, data.labels)
            const picture = findChild(settings, "machineImage")
            compare(picture.source.toString(), data.picture)
            compare(picture.status, Image.Ready)

            const button = findChild(settings, "fanButton" + data.pick)
            mouseClick(button)
            compare(fct.selectedDeviceIndex, data.fanIndex)
            verify(Qt.colorEqual(button.color, "#4B4B4B"), "the selected fan is marked")
            // A CPU fan's curve: the shipped CPU points over the CPU base line, which
            // holds 500 RPM from 45 °C.
            compare(modelPoints()[0], [45, 600])
            const editor = findChild(settings, "curveEditor")
            compare(editor.baseLine[1].x, 45)
        }

        function test_profileRoundTrip() {
            const settings = createTemporaryObject(settingsComponent, stage)
            const box = findChild(settings, "profileBox")
            compare(box.displayText, "CUSTOM")
            compare(fct.profiles, ["Custom.xml", "Night.XML"])

            box.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(box.displayText, "NIGHT")
            compare(fct.currentProfile, "Night.XML")
            const editor = findChild(settings, "curveEditor")
            const handle = findChild(editor, "handle3")
            handle.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 12; ++i)
                keyClick(Qt.Key_Right)
            const edited = modelPoints()[3]
            verify(edited[0] > 65)
            compare(savedPoints("Night.XML", 0)[3], [Math.round(edited[0]), Math.round(edited[1])])

            box.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Up)
            compare(box.displayText, "CUSTOM")
            compare(fct.currentProfile, "Custom.xml")
            compare(modelPoints(), shipped)
            keyClick(Qt.Key_Down)
            compare(modelPoints()[3], [Math.round(edited[0]), Math.round(edited[1])])
            compare(feeder.profileFiles(), ["Custom.xml", "Night.XML"])
        }

        function test_reset() {
            const settings = createTemporaryObject(settingsComponent, stage)
            drag(findChild(settings, "curveEditor"), 2, 0, 0)
            verify(modelPoints()[2][1] !== 1000)
            mouseClick(findChild(settings, "reset"))
            const reset = [[50, 2100], [55, 2100], [60, 2100], [65, 2100], [70, 2100], [75, 2100], [80, 2100]]
            compare(modelPoints(), reset)
            compare(savedPoints("Custom.xml", 0), reset)
        }
    }
}
