import QtQuick 2.15
import UiStyle 1.0
import "ColorUtils.js" as ColorUtils
import "RgbEffects.js" as RgbEffects

// The lighting area of the home page: the effect and colour boxes side by side, the
// brightness box below. Everything shown comes from lightingModel; the boxes ask the
// window for their pop-ups, and only while the lighting controller answers.
Item {
    id: lightingBox

    property QtObject lightingModel
    readonly property bool detected: lightingModel !== null && lightingModel.detected === true
    readonly property string effect: lightingModel !== null && typeof lightingModel.rgbEffect === "string"
                                     ? lightingModel.rgbEffect : ""
    readonly property color rgbColor: lightingModel !== null && lightingModel.rgbColor !== undefined
                                      ? lightingModel.rgbColor : "transparent"

    signal openRGBEffectSelector()
    signal openRGBColorSelector()

    readonly property real topRowHeight: 0.63 * height

    // A click leaves the keyboard with the area itself (no frame shows) rather than with
    // a control that happened to hold it.
    function takeKeyboard() {
        lightingBox.forceActiveFocus(Qt.MouseFocusReason)
    }

    ActiveRgbBox {
        id: effectBox
        objectName: "effectBox"
        width: (lightingBox.width - 8) / 2
        height: lightingBox.topRowHeight
        header: "ACTIVE RGB EFFECT"
        body: lightingBox.effect.toUpperCase()
        pictureSource: RgbEffects.pictureOf(lightingBox.effect)
        isActivate: lightingBox.detected
        accessibleName: "Active RGB Effect"
        accessibleDescription: "Click to open Active RGB Effect popup"
        onSelectActiveRgbBox: {
            if (!activeFocus)
                lightingBox.takeKeyboard()
            if (lightingBox.detected)
                lightingBox.openRGBEffectSelector()
        }
    }

    ActiveRgbBox {
        objectName: "colorBox"
        anchors.right: parent.right
        width: effectBox.width
        height: lightingBox.topRowHeight
        header: "ACTIVE RGB COLOR"
        isColor: true
        body: lightingBox.lightingModel === null ? ""
              : "HEX: #" + ColorUtils.hexaFromRGBA(lightingBox.rgbColor.r, lightingBox.rgbColor.g,
                                                  lightingBox.rgbColor.b, 1).toUpperCase()
        swatchColor: lightingBox.rgbColor
        isActivate: lightingBox.detected
        accessibleName: "Active RGB Color"
        accessibleDescription: "Click to open Active RGB Color popup"
        // Only the static effect has a colour of its own; CANCEL in the pop-up goes back
        // to the colour saved here.
        onSelectActiveRgbBox: {
            if (!activeFocus)
                lightingBox.takeKeyboard()
            if (lightingBox.detected && lightingBox.effect === "Static") {
                lightingBox.lightingModel.backupColor()
                lightingBox.openRGBColorSelector()
            }
        }
    }

    ActiveBrightnessLevelBox {
        objectName: "brightnessBox"
        y: lightingBox.topRowHeight + 8
        width: lightingBox.width
        height: lightingBox.height - lightingBox.topRowHeight - 28
        lightingModel: lightingBox.lightingModel
    }
}
