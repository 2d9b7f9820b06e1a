import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"

// The fan boxes on the real fan models: which fans count per machine, the average, the
// row texts and SHOW ALL.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 500
    height: 500

    TestCase {
        name: "SystemFansBox"
        when: windowShown

        readonly property string noSpeed: "      --"

        Component {
            id: boxComponent
            SystemFansBox {
                width: 234
                height: implicitHeight
            }
        }

        function createBox(gpu) {
            return createTemporaryObject(boxComponent, stage, { fanModel: gpu ? gpuFanModel : cpuFanModel, gpu: gpu })
        }

        function shownRows(box) {
            const rows = []
            for (let i = 0; i < 3; ++i) {
                const row = findChild(box, "fanRow" + i)
                if (row && row.visible)
                    rows.push(findChild(row, "label").text + ": " + findChild(findChild(row, "speed"), "value").text)
            }
            return rows
        }

        function averageText(box) {
            return findChild(findChild(box, "average"), "value").text
        }

        function init() {
            feeder.setMachine("quenby")
            feeder.lumiskAnswers(false)
            feeder.otherGpus(false)
            feeder.fans(0, [-1, -1, -1])
            feeder.fans(1, [-1, -1, -1])
        }

        // The fans a machine has on each side, and whether their list is there at all.
        function test_fansPerMachine_data() {
            return [
                { tag: "Quenby CPU", machine: "quenby", gpu: false, average: "1250", rows: ["CPU 1: 1200", "CPU 2: 1300"], list: true, height: 213 },
                { tag: "Quenby GPU", machine: "quenby", gpu: true, average: "1300", rows: ["GPU 1: 1200", "GPU 2: 1300", "GPU 3: 1400"], list: true, height: 213 },
                { tag: "Velmora Lite CPU", machine: "velmora-lite", gpu: false, average: "1300", rows: ["CPU 1: 1200", "CPU 2: 1300", "CPU 3: 1400"], list: true, height: 213 },
                { tag: "Velmora Lite GPU", machine: "velmora-lite", gpu: true, average: "1250", rows: [], list: false, height: 135 },
                { tag: "Quenby Lite GPU", machine: "quenby-lite", gpu: true, average: "1300", rows: [], list: false, height: 135 },
                { tag: "Velmora GPU", machine: "velmora", gpu: true, average: "1300", rows: ["GPU 1: 1200", "GPU 2: 1300", "GPU 3: 1400"], list: true, height: 213 },
            ]
        }

        function test_fansPerMachine(data) {
            feeder.setMachine(data.machine)
            const box = createBox(data.gpu)
            feeder.fans(data.gpu ? 1 : 0, [1200, 1300, 1400])
            compare(averageText(box), data.average)
            compare(findChild(box, "fanList").visible, data.list)
            compare(findChild(box, "showAll").visible, data.list)
            compare(shownRows(box), data.rows)
            compare(box.height, data.height)
        }

        // The average counts only shown fans with a reading ("--" with none), rounds halves up and follows
        // every change of the model.
        function test_average_data() {
            return [
                { tag: "no readings", rpms: [-1, -1, -1], average: "--" },
                { tag: "stopped fans", rpms: [0, 0, -1], average: "0" },
                { tag: "one reading", rpms: [-1, 1000, 5000], average: "1000" },
                { tag: "stopped fan counts", rpms: [0, 1000, -1], average: "500" },
                { tag: "half rounds up", rpms: [1000, 1001, -1], average: "1001" },
                { tag: "third fan not shown", rpms: [900, 1100, 9999], average: "1000" },
            ]
        }

        function test_average(data) {
            const box = createBox(false)
            compare(averageText(box), "--")
            feeder.fans(0, [1200, 1200, 1200])
            compare(averageText(box), "1200")
            feeder.fans(0, data.rpms)
            compare(averageText(box), data.average)
        }

        function test_rowText_data() {
            return [
                { tag: "speed", machine: "quenby", lumisk: false, other: false, gpu: false, rpm: 1234, text: "1234" },
                { tag: "stopped on a Quenby", machine: "quenby", lumisk: false, other: false, gpu: false, rpm: 0, text: noSpeed },
                { tag: "no reading on a Quenby", machine: "quenby", lumisk: false, other: false, gpu: false, rpm: -1, text: noSpeed },
                { tag: "stopped, Velmora controller answers", machine: "velmora", lumisk: true, other: false, gpu: false, rpm: 0, text: "0" },
                { tag: "stopped, Velmora controller silent", machine: "velmora", lumisk: false, other: false, gpu: false, rpm: 0, text: noSpeed },
                { tag: "stopped on a Quenby Lite", machine: "quenby-lite", lumisk: false, other: false, gpu: false, rpm: 0, text: "0" },
                { tag: "other graphics card", machine: "quenby", lumisk: false, other: true, gpu: true, rpm: 1500, text: noSpeed },
                { tag: "other graphics card, CPU side", machine: "quenby", lumisk: false, other: true, gpu: false, rpm: 1500, text: "1500" },
            ]
        }

        function test_rowText(data) {
            feeder.setMachine(data.machine)
            feeder.lumiskAnswers(data.lumisk)
            feeder.otherGpus(data.other)
            const box = createBox(data.gpu)
            feeder.fans(data.gpu ? 1 : 0, [data.rpm, data.rpm, data.rpm])
            const side = data.gpu ? "GPU" : "CPU"
            compare(shownRows(box)[0], side + " 1: " + data.text)
        }

        function test_showAllExpandsAndCollapses() {
            const box = createBox(false)
            const button = findChild(box, "showAll")
            const list = findChild(box, "fanList")
            compare(button.text, "SHOW ALL")
            compare(box.height, 213)
            mouseClick(button)
            compare(button.text, "HIDE ALL")
            tryCompare(box, "height", 213 + list.height + 30)
            verify(list.height > 0)

            button.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(button.text, "SHOW ALL")
            tryCompare(box, "height", 213)
        }

        // A Velmora Lite connecting shrinks the GPU box, a list that was open included.
        function test_gpuBoxShrinksForALowEndMachine() {
            const box = createBox(true)
            mouseClick(findChild(box, "showAll"))
            tryCompare(box, "height", 213 + findChild(box, "fanList").height + 30)
            feeder.setMachine("velmora-lite")
            tryCompare(box, "height", 135)
        }
    }
}
