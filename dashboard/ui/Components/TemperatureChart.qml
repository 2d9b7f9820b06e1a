import QtQuick 2.15

// The temperature history as a line over its last readings, oldest on the left, with
// a fading band of the line's colour under it. The vertical scale runs from one degree
// under the lowest to one degree over the highest reading the cooler has seen.
Canvas {
    id: chart

    property var values: []
    property real minimum: 0
    property real maximum: 0
    property color lineColor: "#FFFFFF"
    property bool fillVisible: true

    readonly property real lineWidth: 2

    onValuesChanged: requestPaint()
    onMinimumChanged: requestPaint()
    onMaximumChanged: requestPaint()
    onLineColorChanged: requestPaint()
    onFillVisibleChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    // The screen's y of a reading; null for one that is no number, which breaks the line.
    function yOf(value, low, high) {
        if (typeof value !== "number" || !isFinite(value))
            return null
        const usable = height - lineWidth
        const clamped = Math.min(Math.max(value, low), high)
        return lineWidth / 2 + usable * (high - clamped) / (high - low)
    }

    // Runs of neighbouring readings that are numbers, each a list of points.
    function segments() {
        const list = values || []
        let low = minimum - 1
        let high = maximum + 1
        if (!isFinite(low) || !isFinite(high) || high <= low) {
            low = -1
            high = 1
        }
        const step = list.length > 1 ? width / (list.length - 1) : 0
        const runs = []
        let run = []
        for (let i = 0; i < list.length; ++i) {
            const y = yOf(list[i], low, high)
            if (y === null) {
                if (run.length)
                    runs.push(run)
                run = []
                continue
            }
            run.push({ x: i * step, y: y })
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
        for (const run of runs) {
            ctx.beginPath()
            ctx.moveTo(run[0].x, run[0].y)
            for (const point of run)
                ctx.lineTo(point.x, point.y)
            ctx.stroke()
        }
    }
}
