.pragma library

// Looks at grabbed pictures of the screens: whether, and where, a colour shows.

function near(a, b, tolerance) {
    return Math.abs(a - b) <= tolerance
}

// The colour of pixel point of image, opaque.
function colourAt(image, point) {
    return Qt.rgba(image.red(point.x, point.y) / 255, image.green(point.x, point.y) / 255,
                   image.blue(point.x, point.y) / 255, 1)
}

// Whether pixel (x, y) of image has colour within tolerance (0 to 255) per channel.
function matches(image, x, y, colour, tolerance) {
    return near(image.red(x, y), Math.round(colour.r * 255), tolerance)
        && near(image.green(x, y), Math.round(colour.g * 255), tolerance)
        && near(image.blue(x, y), Math.round(colour.b * 255), tolerance)
        && image.alpha(x, y) > 200
}

// How many opaque pixels of image have colour within tolerance, in the whole image or
// in the area (x, y, width, height) given.
function count(image, colour, tolerance, area) {
    const box = area || { x: 0, y: 0, width: image.width, height: image.height }
    let found = 0
    for (let y = Math.max(0, Math.floor(box.y)); y < Math.min(image.height, box.y + box.height); ++y) {
        for (let x = Math.max(0, Math.floor(box.x)); x < Math.min(image.width, box.x + box.width); ++x) {
            if (matches(image, x, y, colour, tolerance))
                ++found
        }
    }
    return found
}
