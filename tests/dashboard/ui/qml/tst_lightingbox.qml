import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"
import "pixels.js" as Pixels

// The lighting area of the home page on the program's lighting model: what the effect,
// colour and brightness boxes show, when they ask for their pop-ups, and the brightness
// slider's percentages against the model's levels.
TestCase {
    id: testCase
    name: "LightingBox"
    when: windowShown
    visible: true
    width: 600
    height: 500

    readonly property QtObject model: Zeph.lightingModel
    property Item box

    Component {
        id: boxComponent
        LightingBox {
            width: 476
            height: 400
            lightingModel: Zeph.lightingModel
        }
    }

    SignalSpy { id: effectSpy; signalName: "openRGBEffectSelector" }
    SignalSpy { id: colorSpy; signalName: "openRGBColorSelector" }

    // The controller answers with: field 1 effect code, field 3 brightness, 5 to 7 colour.
    function status(effectCode, brightness, color) {
        feeder.lightingStatus("00 " + effectCode + " 00 " + brightness + " 00 " + color.match(/../g).join(" "))
    }

    function init() {
        feeder.lightingDetected(true)
        status("03", "ff", "808080")
        box = createTemporaryObject(boxComponent, testCase)
        effectSpy.clear()
        effectSpy.target = box
        colorSpy.clear()
        colorSpy.target = box
    }

    function child(name) {
        const item = findChild(box, name)
        verify(item, name)
        return item
    }

    function part(boxName, name) {
        const item = findChild(child(boxName), name)
        verify(item, boxName + " " + name)
        return item
    }

    // grabImage crops the window at the item's position in its parent: grab the whole
    // test window and look up the point there.
    function pixel(item, x, y) {
        waitForRendering(item)
        const image = grabImage(testCase)
        return Pixels.colourAt(image, item.mapToItem(testCase, x, y))
    }

    function compareColor(actual, expected, label) {
        for (const c of ["r", "g", "b"])
            fuzzyCompare(actual[c], expected[c], 2 / 255, label + " " + c)
    }

    function slider() {
        return part("brightnessBox", "brightnessSlider")
    }

    function shownPercent() {
        return part("brightnessBox", "brightnessText").text
    }

    function test_layout() {
        const effect = child("effectBox")
        const color = child("colorBox")
        const brightness = child("brightnessBox")
        compare(effect.x, 0)
        compare(effect.width, (476 - 8) / 2)
        compare(effect.height, 0.63 * 400)
        compare(color.x + color.width, 476)
        compare(color.width, effect.width)
        compare(brightness.y, 0.63 * 400 + 8)
        compare(brightness.height, 400 - 0.63 * 400 - 28)
        compare(brightness.width, 476)
    }

    function test_effectAndColourShown_data() {
        return [
            { tag: "static shows its colour", effect: "03", color: "0a0bc8", effectText: "STATIC",
              colorText: "HEX: #0A0BC8", swatch: Qt.rgba(10 / 255, 11 / 255, 200 / 255, 1), picture: "Static" },
            { tag: "rainbow reads grey", effect: "01", color: "0a0bc8", effectText: "RAINBOW",
              colorText: "HEX: #808080", swatch: Qt.rgba(128 / 255, 128 / 255, 128 / 255, 1), picture: "Rainbow" },
            { tag: "starry night", effect: "0a", color: "ff0000", effectText: "STARRY NIGHT",
              colorText: "HEX: #808080", swatch: Qt.rgba(128 / 255, 128 / 255, 128 / 255, 1), picture: "StarryNight" },
            { tag: "unknown effect: no name, the static picture", effect: "05", color: "ff0000", effectText: "",
              colorText: "HEX: #808080", swatch: Qt.rgba(128 / 255, 128 / 255, 128 / 255, 1), picture: "Static" }
        ]
    }

    function test_effectAndColourShown(data) {
        status(data.effect, "ff", data.color)
        compare(part("effectBox", "bodyText").text, data.effectText)
        compare(part("colorBox", "bodyText").text, data.colorText)
        compare(String(part("effectBox", "picture").source),
                "qrc:/asset/ActiveRgbEffect/" + data.picture + ".png")
        const swatch = part("colorBox", "swatch")
        verify(swatch.visible)
        compareColor(pixel(swatch, swatch.width / 2, swatch.height / 2), data.swatch, "swatch")
    }

    function test_boxesOpenPopups() {
        status("03", "ff", "123456")
        mouseClick(part("effectBox", "pictureArea"))
        compare(effectSpy.count, 1)
        compare(colorSpy.count, 0)

        // The colour box saves the colour in force for CANCEL before asking for its pop-up.
        mouseClick(part("colorBox", "pictureArea"))
        compare(colorSpy.count, 1)
        model.rgbColor = "#ff0000"
        model.restoreColor()
        compare(String(model.rgbColor), "#123456")
    }

    function test_colourBoxOnlyForStatic() {
        status("01", "ff", "123456")
        mouseClick(part("colorBox", "pictureArea"))
        compare(colorSpy.count, 0)
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        compare(child("colorBox").activeFocus, true)
        keyClick(Qt.Key_Return)
        compare(colorSpy.count, 0)
    }

    function test_keyboard() {
        keyClick(Qt.Key_Tab)
        const effect = child("effectBox")
        verify(effect.activeFocus)
        verify(part("effectBox", "focusFrame").visible)
        keyClick(Qt.Key_Space)
        compare(effectSpy.count, 1)
        keyClick(Qt.Key_Tab)
        verify(part("colorBox", "focusFrame").visible)
        verify(!part("effectBox", "focusFrame").visible)
        keyClick(Qt.Key_Enter)
        compare(colorSpy.count, 1)
        keyClick(Qt.Key_Tab)
        verify(part("brightnessBox", "brightnessSlider").activeFocus)
        verify(part("brightnessBox", "sliderFocusFrame").visible)
    }

    function test_undetected() {
        status("03", "80", "123456")
        compare(shownPercent(), "50%")
        feeder.lightingDetected(false)
        compare(shownPercent(), "0%")
        verify(!slider().enabled)
        compare(model.brightnessLevel, 128)

        mouseClick(part("effectBox", "pictureArea"))
        mouseClick(part("colorBox", "pictureArea"))
        mouseClick(part("brightnessBox", "increaseIcon"))
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Return)
        compare(effectSpy.count, 0)
        compare(colorSpy.count, 0)
        verify(!child("effectBox").activeFocus)
        verify(!child("colorBox").activeFocus)
        compare(model.brightnessLevel, 128)
        compare(shownPercent(), "0%")

        // The controller comes back with the level the model kept.
        feeder.lightingDetected(true)
        compare(shownPercent(), "50%")
        compare(model.brightnessLevel, 128)
    }

    // Each step written reads back as the same percentage; 0 % and 100 % are the ends.
    function test_brightnessSteps() {
        for (let percent = 0; percent <= 100; percent += 10) {
            slider().value = percent
            compare(Math.round(model.brightnessLevel * 10 / 255) * 10, percent, "level " + model.brightnessLevel)
            compare(shownPercent(), percent + "%")
            if (percent === 0)
                compare(model.brightnessLevel, 0)
        }
        compare(model.brightnessLevel, 255)
        slider().value = 50
        compare(model.brightnessLevel, 128)
    }

    function test_brightnessBelowHalfAStepSnapsToZero_data() {
        return [{ tag: "3 %", value: 3 }, { tag: "4.9 %", value: 4.9 }, { tag: "0.1 %", value: 0.1 }]
    }

    function test_brightnessBelowHalfAStepSnapsToZero(data) {
        compare(model.brightnessLevel, 255)
        slider().value = data.value
        compare(slider().value, 0)
        compare(shownPercent(), "0%")
        compare(model.brightnessLevel, 0)
    }

    // A level set on the machine moves the handle to its nearest step and is kept as it is.
    function test_brightnessFollowsMachine_data() {
        return [
            { tag: "100 shows 40 %", level: "64", shown: "40%", kept: 100 },
            { tag: "128 shows 50 %", level: "80", shown: "50%", kept: 128 },
            { tag: "12 shows 0 %", level: "0c", shown: "0%", kept: 12 },
            { tag: "13 shows 10 %", level: "0d", shown: "10%", kept: 13 }
        ]
    }

    function test_brightnessFollowsMachine(data) {
        status("03", data.level, "808080")
        compare(shownPercent(), data.shown)
        compare(model.brightnessLevel, data.kept)
    }

    function test_suns() {
        status("03", "80", "808080")
        mouseClick(part("brightnessBox", "increaseIcon"))
        compare(shownPercent(), "60%")
        compare(model.brightnessLevel, 153)
        mouseClick(part("brightnessBox", "decreaseIcon"))
        mouseClick(part("brightnessBox", "decreaseIcon"))
        compare(shownPercent(), "40%")
        compare(model.brightnessLevel, 102)

        status("03", "ff", "808080")
        mouseClick(part("brightnessBox", "increaseIcon"))
        compare(model.brightnessLevel, 255)
    }

    function test_dragSettlesOnAStep() {
        status("03", "00", "808080")
        const handle = part("brightnessBox", "brightnessHandle")
        const track = slider()
        const start = track.mapFromItem(handle, handle.width / 2, handle.height / 2)
        mousePress(track, start.x, start.y)
        mouseMove(track, 0.72 * track.width, start.y)
        mouseRelease(track, 0.72 * track.width, start.y)
        compare(shownPercent(), "70%")
        compare(model.brightnessLevel, 179)
    }

    // Before the window hands over the model nothing reads "undefined" or "NaN".
    function test_withoutModel() {
        box.lightingModel = null
        compare(part("effectBox", "bodyText").text, "")
        compare(part("colorBox", "bodyText").text, "")
        compare(shownPercent(), "0%")
        compare(String(part("effectBox", "picture").source), "qrc:/asset/ActiveRgbEffect/Static.png")
        verify(!child("effectBox").isActivate)
        mouseClick(part("colorBox", "pictureArea"))
        compare(colorSpy.count, 0)
    }

    function test_screenshot() {
        status("03", "b3", "2bc7f7")
        const path = feeder.screenshotPath("lighting-area.png")
        if (path === "")
            skip("PELLIX_SCREENSHOT_DIR is not set")
        waitForRendering(box)
        grabImage(testCase).save(path)
    }
}
