import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"

// The effect selector on the program's lighting model: choosing a tile writes its effect
// and closes; every other way out closes without a change.
TestCase {
    id: testCase
    name: "LightingEffectsPopup"
    when: windowShown
    visible: true
    width: 900
    height: 700

    readonly property QtObject model: Zeph.lightingModel
    property var popup

    Component {
        id: popupComponent
        SelectRGBEffectsPopup {
            x: (testCase.width - width) / 2
            y: (testCase.height - height) / 2
            lightingModel: Zeph.lightingModel
        }
    }

    function init() {
        feeder.lightingDetected(true)
        feeder.lightingStatus("00 03 00 ff 00 80 80 80")
        popup = createTemporaryObject(popupComponent, testCase)
        popup.open()
        tryCompare(popup, "opened", true)
        // The grid places its tiles before the next frame.
        tryVerify(function () { return tile(5).parent.x > 0 && tile(5).parent.y > 0 })
    }

    function tile(index) {
        const item = findChild(popup.contentItem, "effectTile" + index)
        verify(item, "tile " + index)
        return item
    }

    function test_tiles() {
        const names = ["Rainbow", "Color Cycle", "Static", "Breathing", "Starry Night", "Strobing"]
        const pictures = ["Rainbow", "ColorCycle", "Static", "Breathing", "StarryNight", "Strobing"]
        for (let i = 0; i < names.length; ++i) {
            const item = tile(i)
            compare(item.Accessible.name, names[i])
            compare(item.Accessible.description, "Click to select " + names[i] + " effect")
            compare(String(findChild(item, "effectPicture").source),
                    "qrc:/asset/ActiveRgbEffect/" + pictures[i] + ".png")
            // Three columns, two rows, in the list's order.
            compare(item.mapToItem(null, 0, 0).x > tile((i + 2) % 3 + 3 * Math.floor(i / 3)).mapToItem(null, 0, 0).x,
                    i % 3 !== 0)
        }
        verify(tile(3).mapToItem(null, 0, 0).y > tile(0).mapToItem(null, 0, 0).y)
    }

    function test_clickChooses_data() {
        return [
            { tag: "Rainbow", index: 0, effect: "Rainbow" },
            { tag: "Color Cycle", index: 1, effect: "Color Cycle" },
            { tag: "Breathing", index: 3, effect: "Breathing" },
            { tag: "Starry Night", index: 4, effect: "Starry Night" },
            { tag: "Strobing", index: 5, effect: "Strobing" }
        ]
    }

    function test_clickChooses(data) {
        mouseClick(findChild(tile(data.index), "effectPicture"))
        compare(model.rgbEffect, data.effect)
        tryCompare(popup, "visible", false)
    }

    function test_keyboardChooses() {
        // The keyboard order runs from the title bar's close button to the tiles.
        keyClick(Qt.Key_Tab)
        verify(findChild(popup.contentItem, "popupCloseButton").activeFocus)
        keyClick(Qt.Key_Tab)
        verify(tile(0).activeFocus)
        keyClick(Qt.Key_Tab)
        verify(tile(1).activeFocus)
        keyClick(Qt.Key_Return)
        compare(model.rgbEffect, "Color Cycle")
        tryCompare(popup, "visible", false)
    }

    function test_closesWithoutChange_data() {
        return [{ tag: "Escape" }, { tag: "close button" }, { tag: "press outside" }, { tag: "controller lost" }]
    }

    function test_closesWithoutChange(data) {
        if (data.tag === "Escape")
            keyClick(Qt.Key_Escape)
        else if (data.tag === "close button")
            mouseClick(findChild(popup.contentItem, "popupCloseButton"))
        else if (data.tag === "press outside")
            mouseClick(testCase, 5, 5)
        else
            feeder.lightingDetected(false)
        tryCompare(popup, "visible", false)
        compare(model.rgbEffect, "Static")
    }

    // A click on the empty body, or a notification, leaves the keyboard in the body.
    function test_bodyTakesKeyboard() {
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        verify(tile(0).activeFocus)
        const body = findChild(popup.contentItem, "effectsBody")
        mouseClick(body, 5, body.height - 5)
        verify(body.activeFocus)
        verify(!tile(0).activeFocus)
        keyClick(Qt.Key_Tab)
        popup.onNotificationShow()
        verify(body.activeFocus)
    }

    function test_screenshot() {
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        verify(tile(0).activeFocus)
        const path = feeder.screenshotPath("effects-popup.png")
        if (path === "")
            skip("PELLIX_SCREENSHOT_DIR is not set")
        waitForRendering(popup.contentItem)
        grabImage(testCase).save(path)
    }
}
