import QtQuick 2.15
import QtTest 1.15
import "qrc:/Components/ColorUtils.js" as ColorUtils

// The colour selector's conversions between HSV and RGB and its hexadecimal code.
TestCase {
    name: "LightingColorUtils"
    when: windowShown

    // The results are Qt.vector4d values, which hold single-precision components.
    function compareVector(actual, expected, label) {
        const components = ["x", "y", "z", "w"]
        for (let i = 0; i < 4; ++i) {
            const c = components[i]
            fuzzyCompare(actual[c], expected[i], 1e-6, label + " component " + i)
        }
    }

    function test_hsvaToRgba_data() {
        return [
            { tag: "red at hue 0", hsva: [0, 1, 1, 1], rgba: [1, 0, 0, 1] },
            { tag: "hue 1 is red again", hsva: [1, 1, 1, 1], rgba: [1, 0, 0, 1] },
            { tag: "green", hsva: [1 / 3, 1, 1, 1], rgba: [0, 1, 0, 1] },
            { tag: "blue", hsva: [2 / 3, 1, 1, 1], rgba: [0, 0, 1, 1] },
            { tag: "half-saturated cyan", hsva: [0.5, 0.5, 1, 1], rgba: [0.5, 1, 1, 1] },
            { tag: "magenta at half value", hsva: [5 / 6, 1, 0.5, 1], rgba: [0.5, 0, 0.5, 1] },
            { tag: "no saturation is grey whatever the hue", hsva: [0.3, 0, 0.5, 1], rgba: [0.5, 0.5, 0.5, 1] },
            { tag: "value 0 is black", hsva: [0.7, 1, 0, 1], rgba: [0, 0, 0, 1] },
            { tag: "alpha passes through", hsva: [0, 1, 1, 0.25], rgba: [1, 0, 0, 0.25] },
            { tag: "out of range is clamped", hsva: [0, 2, 1.5, -1], rgba: [1, 0, 0, 0] },
            { tag: "a missing component is not NaN", hsva: [NaN, 1, 1, 1], rgba: [1, 0, 0, 1] }
        ]
    }

    function test_hsvaToRgba(data) {
        const h = data.hsva
        compareVector(ColorUtils.hsvaToRgba(h[0], h[1], h[2], h[3]), data.rgba, data.tag)
    }

    function test_rgbaToHsva_data() {
        return [
            { tag: "red", rgba: [1, 0, 0, 1], hsva: [0, 1, 1, 1] },
            { tag: "yellow", rgba: [1, 1, 0, 1], hsva: [1 / 6, 1, 1, 1] },
            { tag: "blue", rgba: [0, 0, 1, 1], hsva: [2 / 3, 1, 1, 1] },
            { tag: "magenta-red below hue 1", rgba: [1, 0, 0.5, 1], hsva: [11 / 12, 1, 1, 1] },
            { tag: "grey has hue 0", rgba: [0.5, 0.5, 0.5, 1], hsva: [0, 0, 0.5, 1] },
            { tag: "white has hue 0", rgba: [1, 1, 1, 1], hsva: [0, 0, 1, 1] },
            { tag: "black has hue 0", rgba: [0, 0, 0, 0.5], hsva: [0, 0, 0, 0.5] }
        ]
    }

    function test_rgbaToHsva(data) {
        const c = data.rgba
        compareVector(ColorUtils.rgbaToHsva(c[0], c[1], c[2], c[3]), data.hsva, data.tag)
    }

    // Every channel byte of a few hues, saturations and values survives both conversions.
    function test_roundTrip() {
        for (let step = 0; step < 24; ++step) {
            const hue = step / 24
            for (const s of [0.2, 0.55, 1]) {
                for (const v of [0.1, 0.5, 1]) {
                    const rgba = ColorUtils.hsvaToRgba(hue, s, v, 0.4)
                    const back = ColorUtils.rgbaToHsva(rgba.x, rgba.y, rgba.z, rgba.w)
                    compareVector(back, [hue, s, v, 0.4], "hsva " + [hue, s, v])
                }
            }
        }
    }

    function test_hexaFromRGBA_data() {
        return [
            { tag: "black", rgba: [0, 0, 0, 1], hex: "000000" },
            { tag: "white, alpha not written", rgba: [1, 1, 1, 0], hex: "ffffff" },
            { tag: "half rounds upwards", rgba: [0.5, 127.4 / 255, 127.5 / 255, 1], hex: "807f80" },
            { tag: "small channels zero-padded", rgba: [1 / 255, 10 / 255, 15 / 255, 1], hex: "010a0f" },
            { tag: "lower case", rgba: [171 / 255, 205 / 255, 239 / 255, 1], hex: "abcdef" },
            { tag: "out of range and missing channels", rgba: [1.5, -1, NaN, 1], hex: "ff0000" }
        ]
    }

    function test_hexaFromRGBA(data) {
        const c = data.rgba
        compare(ColorUtils.hexaFromRGBA(c[0], c[1], c[2], c[3]), data.hex)
    }

    function test_clamp_data() {
        return [
            { tag: "inside", value: 0.5, result: 0.5 },
            { tag: "below", value: -3, result: 0 },
            { tag: "above", value: 7, result: 2 },
            { tag: "not a number gives min", value: NaN, result: 0 },
            { tag: "undefined gives min", value: undefined, result: 0 }
        ]
    }

    function test_clamp(data) {
        compare(ColorUtils.clamp(data.value, 0, 2), data.result)
    }
}
