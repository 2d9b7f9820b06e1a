import QtQuick 2.15

// The temperature history as a line over its last readings, oldest on the left, with
// a fading band of the line's colour under it. A failed read (0) or a value that is no
// number is no reading: it leaves a gap in the line. The vertical scale runs from one
// degree under the lowest to one degree over the highest reading shown.
Canvas {
    id: chart

    property var values: []
    property color lineColor: "#FFFFFF"
    property bool fillVisible: true

    readonly property real lineWidth: 2

    onValuesChanged: requestPaint()
    onLineColorChanged: requestPaint()
    onFillVisibleChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function isReading(value) {
        return typeof value === "number" && isFinite(value) && value !== 0
    }

    function yOf(value, low, high) {
        const usable = height - lineWidth
        return lineWidth / 2 + usable * (high - value) / (high - low)
    }

    // Runs of neighbouring readings, each a list of points.
    function segments() {
        const list = values || []
        let low = Infinity
        let high = -Infinity
        for (const value of list) {
            if (isReading(value)) {
                low = Math.min(low, value)
                high = Math.max(high, value)
            }
        }
        low -= 1
        high += 1
        const step = list.length > 1 ? width / (list.length - 1) : 0
        const runs = []
        let run = []
        for (let i = 0; i < list.length; ++i) {
            if (!isReading(list[i])) {
                if (run.length)
                    runs.push(run)
                run = []
                continue
            }
            run.push({ x: i * step, y: yOf(list[i], low, high) })
        }
        if (run.length)
            runs.push(run)
        return runs
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const runs = segments()
        if (fillVisible) {
            const gradient = ctx.createLinearGradient(0, 0, 0, height)
            gradient.addColorStop(0, Qt.rgba(lineColor.r, lineColor.g, lineColor.b, 0x59 / 255))
            gradient.addColorStop(1, Qt.rgba(lineColor.r, lineColor.g, lineColor.b, 0))
            ctx.fillStyle = gradient
            for (const run of runs) {
                ctx.beginPath()
                ctx.moveTo(run[0].x, height)
                for (const point of run)
                    ctx.lineTo(point.x, point.y)
                ctx.lineTo(run[run.length - 1].x, height)
                ctx.closePath()
                ctx.fill()
            }
        }
        ctx.strokeStyle = Qt.rgba(lineColor.r, lineColor.g, lineColor.b, 1)
        ctx.lineWidth = lineWidth
        ctx.lineJoin = "round"
        ctx.fillStyle = ctx.strokeStyle
        for (const run of runs) {
            ctx.beginPath()
            if (run.length === 1) {
                // A lone reading between gaps has no line: it shows as a dot.
                ctx.arc(run[0].x, run[0].y, lineWidth, 0, 2 * Math.PI)
                ctx.fill()
                continue
            }
            ctx.moveTo(run[0].x, run[0].y)
            for (const point of run)
                ctx.lineTo(point.x, point.y)
            ctx.stroke()
        }
    }
}
