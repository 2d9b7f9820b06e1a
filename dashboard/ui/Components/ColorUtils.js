.pragma library

// Colour conversions of the colour selector. Every component runs from 0 to 1; the
// results are Qt.vector4d values (x, y, z, w) in the order of the function's name.

// value limited to [min, max]; something that is not a number gives min, so a missing
// value never reaches the screen as NaN.
function clamp(value, min, max) {
    if (typeof value !== "number" || isNaN(value))
        return min
    return Math.min(max, Math.max(min, value))
}

function unit(value) {
    return clamp(value, 0, 1)
}

// Standard HSV to RGB; hue 1 is the same red as hue 0, alpha passes through.
function hsvaToRgba(hue, saturation, value, alpha) {
    const h = (unit(hue) % 1) * 6
    const s = unit(saturation)
    const v = unit(value)
    const sector = Math.floor(h)
    const f = h - sector
    const p = v * (1 - s)
    const q = v * (1 - s * f)
    const t = v * (1 - s * (1 - f))
    const rgb = [[v, t, p], [q, v, p], [p, v, t], [p, q, v], [t, p, v], [v, p, q]][sector]
    return Qt.vector4d(rgb[0], rgb[1], rgb[2], unit(alpha))
}

// Standard RGB to HSV; an achromatic colour (grey, white, black) has hue 0.
function rgbaToHsva(red, green, blue, alpha) {
    const r = unit(red)
    const g = unit(green)
    const b = unit(blue)
    const max = Math.max(r, g, b)
    const delta = max - Math.min(r, g, b)
    let hue = 0
    if (delta > 0) {
        if (max === r)
            hue = ((g - b) / delta + 6) % 6
        else if (max === g)
            hue = (b - r) / delta + 2
        else
            hue = (r - g) / delta + 4
        hue /= 6
    }
    return Qt.vector4d(hue, max > 0 ? delta / max : 0, max, unit(alpha))
}

// One channel as 0 to 255, halves rounded upwards.
function byteOf(channel) {
    return Math.floor(unit(channel) * 255 + 0.5)
}

// "rrggbb": two lower-case hexadecimal digits per channel; alpha is not written.
function hexaFromRGBA(red, green, blue, alpha) {
    return [red, green, blue].map(function (channel) {
        return ("0" + byteOf(channel).toString(16)).slice(-2)
    }).join("")
}
