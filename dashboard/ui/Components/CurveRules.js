.pragma library

// Where the fan curve editor lets a point go. Points are {x: °C, y: RPM}; the graph is
// gw by gh pixels, 0 to limits.maxTemperature across and 0 to limits.maxRpm upwards;
// limits are the curve limits of the machine profile, whose minPointSpacing is the
// closest two points may come.

function clamp(value, low, high) {
    return Math.min(Math.max(value, low), high)
}

// The base line's speed under a temperature: the step of the segment that holds it.
// The line rises in steps, so at a point's own temperature the higher step holds.
function floorRpm(baseLine, x) {
    let rpm = 0
    for (let i = 0; i < baseLine.length; ++i) {
        if (baseLine[i].x <= x)
            rpm = baseLine[i].y
    }
    return rpm
}

// The place of point index for a handle centre (cx, cy) in pixels: inside the graph,
// the minimum spacing or more from both neighbours, and never under the base line. A
// point squeezed between neighbours too close for any place keeps its temperature.
function placePoint(points, index, cx, cy, gw, gh, baseLine, limits) {
    let x = clamp(cx, 0, gw) / gw * limits.maxTemperature
    const low = index > 0 ? points[index - 1].x + limits.minPointSpacing : 0
    const high = index < points.length - 1 ? points[index + 1].x - limits.minPointSpacing : limits.maxTemperature
    x = low <= high ? clamp(x, low, high) : points[index].x
    const wanted = (gh - clamp(cy, 0, gh)) / gh * limits.maxRpm
    const y = clamp(wanted, floorRpm(baseLine, x), limits.maxRpm)
    return { x: x, y: y }
}

// The other points that move with point index set to speed y, so that the curve never
// falls: earlier points above y come down to it, later points below y go up to it.
// Each entry is {index, x, y}.
function levelled(points, index, y) {
    const moves = []
    for (let i = 0; i < points.length; ++i) {
        if ((i < index && points[i].y > y) || (i > index && points[i].y < y))
            moves.push({ index: i, x: points[i].x, y: y })
    }
    return moves
}

// Where a value sits on the graph, in pixels.
function toPixel(x, y, gw, gh, limits) {
    return { x: x / limits.maxTemperature * gw, y: gh - y / limits.maxRpm * gh }
}

// The filled area under the curve: the points, then the last speed carried on to the
// graph's highest temperature, in order of temperature.
function areaPoints(points, limits) {
    if (points.length === 0)
        return []
    const area = points.map(point => ({ x: point.x, y: point.y }))
    area.push({ x: limits.maxTemperature, y: points[points.length - 1].y })
    area.sort((a, b) => a.x - b.x)
    return area
}
