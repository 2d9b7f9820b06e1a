import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"
import "pixels.js" as Pixels
import "qrc:/Components/ColorUtils.js" as ColorUtils

// The colour selector as the window uses it: opened by the lighting area's colour box,
// on the program's lighting model. The disc's colours and geometry, the RGB and HEX
// fields, and how each way out leaves the machine's colour.
TestCase {
    id: testCase
    name: "LightingColorPopup"
    when: windowShown
    visible: true
    width: 900
    height: 700

    readonly property QtObject model: Zeph.lightingModel
    property Item box
    property var popup

    Component {
        id: boxComponent
        LightingBox {
            y: 150
            width: 476
            height: 400
            lightingModel: Zeph.lightingModel
        }
    }

    Component {
        id: popupComponent
        SelectRGBColorPopup {
            x: (testCase.width - width) / 2
            y: (testCase.height - height) / 2
            lightingModel: Zeph.lightingModel
        }
    }

    SignalSpy { id: hsSpy; signalName: "updateHS" }

    function status(effectCode, color) {
        feeder.lightingStatus("00 " + effectCode + " 00 ff 00 " + color.match(/../g).join(" "))
    }

    function modelColor() {
        return ColorUtils.hexaFromRGBA(model.getRed() / 255, model.getGreen() / 255, model.getBlue() / 255, 1)
    }

    function init() {
        feeder.lightingDetected(true)
        status("03", "123456")
        box = createTemporaryObject(boxComponent, testCase)
        popup = createTemporaryObject(popupComponent, testCase)
        box.openRGBColorSelector.connect(popup.open)
        hsSpy.clear()
        hsSpy.target = disc()
        openFromBox()
    }

    function openFromBox() {
        mouseClick(findChild(findChild(box, "colorBox"), "pictureArea"))
        tryCompare(popup, "opened", true)
        waitForRendering(popup.contentItem)
    }

    function item(name) {
        const found = findChild(popup.contentItem, name)
        verify(found, name)
        return found
    }

    function disc() {
        return findChild(popup.contentItem, "colorCircle")
    }

    function picker() {
        return item("colorPicker")
    }

    // grabImage crops the window at the item's position in its parent: grab the whole
    // test window and look up the point there.
    function pixel(target, x, y) {
        const image = grabImage(testCase)
        return Pixels.colourAt(image, target.mapToItem(testCase, x, y))
    }

    function compareColor(actual, expected, label) {
        for (const c of ["r", "g", "b"])
            fuzzyCompare(actual[c], expected[c], 8 / 255, label + " " + c)
    }

    function typeInto(input, text) {
        mouseClick(input)
        verify(input.activeFocus)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_Backspace)
        for (const character of text)
            keyClick(character)
        keyClick(Qt.Key_Return)
    }

    // Red at the left, then counter-clockwise: a quarter below, half at the right, three
    // quarters above; white at the centre. Sampled 12 pixels inside the edge.
    function test_discColours_data() {
        const R = 231 / 2
        const s = (R - 12) / R
        return [
            { tag: "hue 0 at the left", x: 12, y: R, hue: 0, saturation: s },
            { tag: "hue 0.25 below", x: R, y: 2 * R - 12, hue: 0.25, saturation: s },
            { tag: "hue 0.5 at the right", x: 2 * R - 12, y: R, hue: 0.5, saturation: s },
            { tag: "hue 0.75 above", x: R, y: 12, hue: 0.75, saturation: s },
            { tag: "white at the centre", x: R, y: R, hue: 0, saturation: 0 }
        ]
    }

    function test_discColours(data) {
        const rgba = ColorUtils.hsvaToRgba(data.hue, data.saturation, 1, 1)
        const expected = Qt.rgba(rgba.x, rgba.y, rgba.z, 1)
        // The disc is painted once, after its first frame.
        tryVerify(function () {
            const shown = pixel(disc(), data.x, data.y)
            return Math.abs(shown.r - expected.r) + Math.abs(shown.g - expected.g) + Math.abs(shown.b - expected.b) < 0.1
        })
        compareColor(pixel(disc(), data.x, data.y), expected, data.tag)
    }

    // The picker's point, 8 pixels into it, stands on the disc's point for hue and saturation.
    function test_pickerPlacement_data() {
        const R = 231 / 2
        return [
            { tag: "red at the left edge", hue: 0, saturation: 1, x: 0, y: R },
            { tag: "hue 0.25 at the bottom edge", hue: 0.25, saturation: 1, x: R, y: 2 * R },
            { tag: "hue 0.5 halfway to the right", hue: 0.5, saturation: 0.5, x: 1.5 * R, y: R },
            { tag: "hue 0.75 at the top edge", hue: 0.75, saturation: 1, x: R, y: 0 },
            { tag: "no saturation at the centre", hue: 0.3, saturation: 0, x: R, y: R }
        ]
    }

    function test_pickerPlacement(data) {
        popup.colorHSVA = Qt.vector4d(data.hue, data.saturation, 1, 1)
        fuzzyCompare(picker().x + 8, data.x, 1e-3)
        fuzzyCompare(picker().y + 8, data.y, 1e-3)
    }

    // The pop-up's position puts the disc's centre on a whole pixel of the window, where
    // mouse events land: the points are whole pixels away from it.
    function test_pointer_data() {
        const R = 231 / 2
        return [
            { tag: "centre is white", x: R, y: R, hue: 0.5, saturation: 0, color: "ffffff" },
            { tag: "left edge is red", x: 0.5, y: R, hue: 1, saturation: 1, color: "ff0000" },
            { tag: "rounded up to two decimals", x: R, y: R + 50, hue: 0.25, saturation: 0.44, color: "c7ff8f" }
        ]
    }

    function test_pointer(data) {
        mouseClick(disc(), data.x, data.y)
        compare(hsSpy.count, 1)
        fuzzyCompare(hsSpy.signalArguments[0][0], data.hue, 1e-9)
        fuzzyCompare(hsSpy.signalArguments[0][1], data.saturation, 1e-9)
        compare(modelColor(), data.color)
        compare(item("hexInput").text, data.color.toUpperCase())
        compare(item("numberRed").rgbNumber, parseInt(data.color.substr(0, 2), 16))
    }

    // Outside the disc the picker stays on the edge at the pointer's angle, with full
    // saturation; until the release it shows the computed values, not the stored colour's.
    function test_dragOutside() {
        const R = 231 / 2
        mousePress(disc(), R, R)
        mouseMove(disc(), R + 300, R + 300)
        compare(disc().shownSaturation, 1)
        compare(disc().shownHue, 0.38)
        fuzzyCompare(picker().x + 8, R + R * Math.cos(Math.PI * 0.76 - Math.PI), 1e-3)
        fuzzyCompare(picker().y + 8, R + R * Math.sin(-Math.PI * 0.76 - Math.PI), 1e-3)
        compare(modelColor(), "00ff47")
        mouseMove(disc(), -200, R)
        compare(disc().shownHue, 1)
        compare(disc().shownSaturation, 1)
        fuzzyCompare(picker().x + 8, 0, 1e-3)
        mouseRelease(disc(), -200, R)
        compare(modelColor(), "ff0000")
        compare(disc().shownSaturation, 1)
    }

    function test_arrowKeysMoveTheRememberedPoint() {
        picker().forceActiveFocus()
        for (let i = 0; i < 10; ++i)
            keyClick(Qt.Key_Left)
        compare(hsSpy.count, 10)
        compare(hsSpy.signalArguments[9][0], 1)
        compare(hsSpy.signalArguments[9][1], 0.09)
        for (let i = 0; i < 10; ++i)
            keyClick(Qt.Key_Down)
        compare(hsSpy.signalArguments[19][0], 0.13)
        compare(hsSpy.signalArguments[19][1], 0.13)
    }

    // 000000 gives value 0; the disc then gives full value again.
    function test_hexBlackThenDisc() {
        typeInto(item("hexInput"), "000000")
        compare(modelColor(), "000000")
        compare(popup.colorHSVA.z, 0)
        compareColor(pixel(item("hexSwatch"), 7, 7), Qt.rgba(0, 0, 0, 1), "swatch")
        mouseClick(disc(), 10, 231 / 2)
        compare(popup.colorHSVA.z, 1)
        compare(modelColor().substr(0, 2), "ff")
    }

    function test_hexField_data() {
        return [
            { tag: "lower case accepted", typed: "a0b1c2", shown: "A0B1C2", color: "a0b1c2" },
            { tag: "a seventh digit cannot be typed", typed: "0011223", shown: "001122", color: "001122" },
            { tag: "a non-hex letter cannot be typed", typed: "12g456", shown: "123456", color: "123456" },
            { tag: "five digits are not committed", typed: "abcde", shown: "123456", color: "123456" }
        ]
    }

    function test_hexField(data) {
        typeInto(item("hexInput"), data.typed)
        item("colorBody").forceActiveFocus()
        compare(item("hexInput").text, data.shown)
        compare(modelColor(), data.color)
    }

    // A channel edit keeps the other channels; the value can drop below 1.
    function test_numberField_data() {
        return [
            { tag: "200", typed: "200", color: "c83456" },
            { tag: "256 cannot be typed past 25", typed: "256", color: "193456" },
            { tag: "leading zero", typed: "07", color: "073456" },
            { tag: "empty is not committed", typed: "", color: "123456" },
            { tag: "three digits with a leading zero stop at two", typed: "018", color: "013456" },
            { tag: "same number changes nothing", typed: "18", color: "123456" }
        ]
    }

    function test_numberField(data) {
        const input = findChild(item("numberRed"), "numberInput")
        typeInto(input, data.typed)
        item("colorBody").forceActiveFocus()
        compare(modelColor(), data.color)
        compare(input.text, String(parseInt(data.color.substr(0, 2), 16)))
        fuzzyCompare(popup.colorHSVA.z, Math.max(0x34, parseInt(data.color.substr(0, 2), 16), 0x56) / 255, 1e-6)
        compare(findChild(item("numberGreen"), "numberInput").text, "52")
    }

    function test_cancelRestoresColourOfTheClick() {
        mouseClick(disc(), 20, 100)
        mouseClick(disc(), 200, 40)
        typeInto(item("hexInput"), "ff8800")
        compare(modelColor(), "ff8800")
        mouseClick(item("cancelButton"))
        tryCompare(popup, "visible", false)
        compare(modelColor(), "123456")
        compare(item("hexInput").text, "123456")
        const hsva = ColorUtils.rgbaToHsva(0x12 / 255, 0x34 / 255, 0x56 / 255, 1)
        fuzzyCompare(disc().shownHue, hsva.x, 1e-6)
        fuzzyCompare(disc().shownSaturation, hsva.y, 1e-6)

        // Each click on the colour box saves the colour then in force.
        status("03", "abcdef")
        openFromBox()
        typeInto(item("hexInput"), "000000")
        item("cancelButton").forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryCompare(popup, "visible", false)
        compare(modelColor(), "abcdef")
    }

    function test_okKeeps() {
        mouseClick(disc(), 0.5, 231 / 2)
        mouseClick(item("okButton"))
        tryCompare(popup, "visible", false)
        compare(modelColor(), "ff0000")
    }

    function test_closeKeepsLiveColour_data() {
        return [{ tag: "Escape" }, { tag: "close button" }, { tag: "press outside" }]
    }

    function test_closeKeepsLiveColour(data) {
        typeInto(item("hexInput"), "00ff00")
        item("colorBody").forceActiveFocus()
        if (data.tag === "Escape")
            keyClick(Qt.Key_Escape)
        else if (data.tag === "close button")
            mouseClick(item("popupCloseButton"))
        else
            mouseClick(testCase, 890, 10)
        tryCompare(popup, "visible", false)
        compare(modelColor(), "00ff00")
    }

    // Without the controller the pop-up closes and writes nothing, not even CANCEL's colour.
    function test_controllerLost() {
        mouseClick(disc(), 0.5, 231 / 2)
        feeder.lightingDetected(false)
        tryCompare(popup, "visible", false)
        compare(modelColor(), "ff0000")

        popup.open()
        tryCompare(popup, "opened", true)
        mouseClick(disc(), 231 / 2, 231 / 2)
        mouseClick(item("cancelButton"))
        compare(modelColor(), "ff0000")
    }

    function test_effectLeavesStatic() {
        status("01", "123456")
        tryCompare(popup, "visible", false)
        compare(modelColor(), "123456")
    }

    function test_screenshot() {
        mouseClick(disc(), 60, 150)
        const path = feeder.screenshotPath("color-popup.png")
        if (path === "")
            skip("PELLIX_SCREENSHOT_DIR is not set")
        waitForRendering(popup.contentItem)
        grabImage(testCase).save(path)
    }
}
