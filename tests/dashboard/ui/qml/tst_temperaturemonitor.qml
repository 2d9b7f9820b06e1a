import QtQuick 2.15
import QtTest 1.15
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"
import "pixels.js" as Pixels

// The temperature monitors on the real cooler models: titles per machine, the value and
// its band colour at the thresholds, placeholders and the chart's scale and fill.
// The TestCase item is never visible: the items under test live on the black stage beside it.
Rectangle {
    id: stage
    color: "#000000"
    width: 500
    height: 400

    TestCase {
        name: "TemperatureMonitor"
        when: windowShown

        Component {
            id: monitorComponent
            TemperatureMonitor {
                width: 234
                height: 179
            }
        }

        Component {
            id: chartComponent
            TemperatureChart {
                width: 200
                height: 100
            }
        }

        function createMonitor(gpu) {
            return createTemporaryObject(monitorComponent, stage, { cooler: gpu ? GPUcooler : CPUcooler, gpu: gpu })
        }

        // Whether colour shows on item in a grab of the whole stage (a grab of an item
        // itself is cut from the window at the item's place in its parent).
        function colourShows(image, item, colour) {
            const origin = item.mapToItem(stage, 0, 0)
            const area = { x: origin.x, y: origin.y, width: item.width, height: item.height }
            return Pixels.count(image, colour, 24, area) > 10
        }

        function valueText(monitor) {
            return findChild(findChild(monitor, "temperature"), "value")
        }

        function init() {
            feeder.setMachine("quenby")
            feeder.otherGpus(false)
        }

        function test_title_data() {
            return [
                { tag: "Quenby CPU", machine: "quenby", gpu: false, title: "CPU COOLANT" },
                { tag: "Quenby GPU", machine: "quenby", gpu: true, title: "GPU COOLANT" },
                { tag: "Quenby Lite CPU", machine: "quenby-lite", gpu: false, title: "CPU COOLANT" },
                { tag: "Quenby Lite GPU", machine: "quenby-lite", gpu: true, title: "GPU TEMPERATURE" },
                { tag: "Velmora CPU", machine: "velmora", gpu: false, title: "CPU TEMPERATURE" },
                { tag: "Velmora GPU", machine: "velmora", gpu: true, title: "GPU TEMPERATURE" },
                { tag: "Velmora Lite GPU", machine: "velmora-lite", gpu: true, title: "GPU TEMPERATURE" },
            ]
        }

        function test_title(data) {
            feeder.setMachine(data.machine)
            const monitor = createMonitor(data.gpu)
            compare(findChild(monitor, "title").text, data.title)
        }

        // Each band's first degree, on the thresholds of the machine: the colour comes from
        // the model's decision, not from numbers of the screen.
        function test_bandColour_data() {
            const green = UiStyle.lowTextColor
            const yellow = UiStyle.middleTextColor
            const red = UiStyle.highTextColor
            return [
                { tag: "Quenby CPU 49", machine: "quenby", gpu: false, celsius: 49, colour: green },
                { tag: "Quenby CPU 50", machine: "quenby", gpu: false, celsius: 50, colour: yellow },
                { tag: "Quenby CPU 67", machine: "quenby", gpu: false, celsius: 67, colour: yellow },
                { tag: "Quenby CPU 68", machine: "quenby", gpu: false, celsius: 68, colour: red },
                { tag: "Quenby GPU 54", machine: "quenby", gpu: true, celsius: 54, colour: green },
                { tag: "Quenby GPU 55", machine: "quenby", gpu: true, celsius: 55, colour: yellow },
                { tag: "Quenby GPU 73", machine: "quenby", gpu: true, celsius: 73, colour: red },
                { tag: "Velmora CPU 68", machine: "velmora", gpu: false, celsius: 68, colour: green },
                { tag: "Velmora CPU 76", machine: "velmora", gpu: false, celsius: 76, colour: yellow },
                { tag: "Velmora CPU 92", machine: "velmora", gpu: false, celsius: 92, colour: red },
                { tag: "Velmora GPU 73", machine: "velmora", gpu: true, celsius: 73, colour: yellow },
                { tag: "Velmora GPU 87", machine: "velmora", gpu: true, celsius: 87, colour: red },
                { tag: "no reading", machine: "quenby", gpu: false, celsius: 0, colour: green },
            ]
        }

        function test_bandColour(data) {
            feeder.setMachine(data.machine)
            if (data.machine === "quenby") {
                // The Quenby's coolers keep the thresholds they start with.
                feeder.thresholds(0, 68, 68, 50)
                feeder.thresholds(1, 73, 73, 55)
            }
            const monitor = createMonitor(data.gpu)
            // Readings enough for a line: failed reads before them leave only a gap.
            for (let i = 0; i < 10; ++i)
                feeder.temperature(data.gpu ? 1 : 0, data.celsius)
            const cooler = data.gpu ? GPUcooler : CPUcooler
            compare(valueText(monitor).text, data.celsius > 0 ? String(cooler.currentTempValue) : "--")
            compare(monitor.bandColor, data.colour)
            waitForRendering(monitor)
            const image = grabImage(stage)
            verify(colourShows(image, valueText(monitor), data.colour), "the value is drawn in its band colour")
            verify(colourShows(image, findChild(monitor, "thermometer"), data.colour), "the thermometer takes the band colour")
            verify(colourShows(image, findChild(monitor, "chart"), data.colour), "the line takes the band colour")
        }

        // Thresholds that arrive after a reading recolour it at once.
        function test_newThresholdsRecolour() {
            feeder.thresholds(0, 68, 68, 50)
            const monitor = createMonitor(false)
            feeder.temperature(0, 80)
            compare(monitor.bandColor, UiStyle.highTextColor)
            feeder.thresholds(0, 100, 92, 76)
            compare(monitor.bandColor, UiStyle.middleTextColor)
        }

        function test_placeholders_data() {
            return [
                { tag: "failed read", celsius: 0, text: "--" },
                { tag: "below zero", celsius: -5, text: "--" },
                { tag: "no number", celsius: NaN, text: "--" },
                { tag: "very hot", celsius: 150, text: "150" },
                { tag: "rounded", celsius: 44.5, text: "45" },
            ]
        }

        function test_placeholders(data) {
            const monitor = createMonitor(false)
            feeder.temperature(0, data.celsius)
            compare(valueText(monitor).text, data.text)
            const chart = findChild(monitor, "chart")
            compare(chart.values, CPUcooler.listTempValue)
            waitForRendering(monitor)
        }

        function test_otherGpusHideTheGpuTemperature() {
            const gpuMonitor = createMonitor(true)
            const cpuMonitor = createMonitor(false)
            feeder.otherGpus(true)
            feeder.temperature(1, 60)
            feeder.temperature(0, 60)
            compare(valueText(gpuMonitor).text, "--")
            verify(!findChild(gpuMonitor, "chart").fillVisible)
            compare(valueText(cpuMonitor).text, "60")
            verify(findChild(cpuMonitor, "chart").fillVisible)
        }

        function test_fillWaitsForTheFirstReading() {
            const monitor = createMonitor(false)
            verify(!findChild(monitor, "chart").fillVisible)
            feeder.temperature(0, 40)
            verify(findChild(monitor, "chart").fillVisible)
        }

        // A flat history at 50 on a scale of 49 to 51: the line runs through the middle,
        // the fill under it fades from the band colour at 0x59 to nothing at the bottom.
        function test_chartScaleAndFill() {
            const values = []
            for (let i = 0; i < 120; ++i)
                values.push(50)
            const chart = createTemporaryObject(chartComponent, stage,
                                                { values: values, lineColor: UiStyle.highTextColor })
            waitForRendering(chart)
            const image = grabImage(chart)
            const middle = Math.round(chart.height / 2)
            verify(Pixels.matches(image, 100, middle, UiStyle.highTextColor, 16), "the line lies half way up")
            verify(image.red(100, middle - 6) < 8, "nothing over the line")
            // Red over the black stage: the fill's opacity shows as its red.
            const underLine = image.red(100, middle + 4)
            verify(underLine > 0x59 * 0.4 && underLine <= 0x59 + 2, "the fill starts near 0x59: " + underLine)
            verify(image.red(100, chart.height - 2) < 8, "the fill fades out at the bottom")

            chart.fillVisible = false
            waitForRendering(chart)
            verify(grabImage(chart).red(100, middle + 4) < 8, "no fill when hidden")
        }

        // Failed reads (0) and values that are no numbers leave gaps; the scale spans the
        // readings shown, from one degree under the lowest to one over the highest.
        function test_chartGapsAndScale_data() {
            const history = (reading) => {
                const values = []
                for (let i = 0; i < 120; ++i)
                    values.push(reading(i))
                return values
            }
            return [
                // Lines at 40 then 50 over a scale of 39 to 51: 40 lies 1/12 over the floor.
                { tag: "history starting empty", values: history((i) => i < 60 ? 0 : i < 90 ? 40 : 50),
                  empty: [0, 55], low: [62, 88], high: [92, 119] },
                { tag: "no numbers", values: history((i) => i < 60 ? NaN : i < 90 ? 40 : 50),
                  empty: [0, 55], low: [62, 88], high: [92, 119] },
                { tag: "failed read in a run", values: history((i) => i === 30 ? 0 : i < 60 ? 50 : 40),
                  empty: [30, 30], low: [62, 119], high: [0, 28] },
            ]
        }

        function test_chartGapsAndScale(data) {
            const chart = createTemporaryObject(chartComponent, stage,
                                                { values: data.values, fillVisible: false, lineColor: UiStyle.lowTextColor })
            waitForRendering(chart)
            const image = grabImage(chart)
            const step = chart.width / 119
            const colour = UiStyle.lowTextColor
            const columns = (range, top, bottom) => ({ x: range[0] * step, y: top,
                                                       width: (range[1] - range[0]) * step + 1, height: bottom - top })
            const h = chart.height
            verify(Pixels.count(image, colour, 16, columns(data.empty, 0, h)) === 0, "a gap where there is no reading")
            verify(Pixels.count(image, colour, 16, columns(data.low, 0, h)) > 10, "the lower line is drawn")
            verify(Pixels.count(image, colour, 16, columns(data.low, 0, h * 0.8)) === 0, "the lower line lies at the foot")
            verify(Pixels.count(image, colour, 16, columns(data.high, 0, h)) > 10, "the higher line is drawn")
            verify(Pixels.count(image, colour, 16, columns(data.high, h * 0.2, h)) === 0, "the higher line lies at the top")
        }

        // The first reading after failed ones shows before a second one joins it.
        function test_chartShowsALoneReading() {
            const values = []
            for (let i = 0; i < 120; ++i)
                values.push(i === 119 ? 45 : 0)
            const chart = createTemporaryObject(chartComponent, stage,
                                                { values: values, fillVisible: false, lineColor: UiStyle.lowTextColor })
            waitForRendering(chart)
            verify(Pixels.count(grabImage(chart), UiStyle.lowTextColor, 16) > 0)
        }
    }
}
