import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0
import CustomComponents 1.0
import Qt.zephManager.qobjectSingleton 1.0

// The brightness slider, 0 to 100 % in steps of 10, over the model's level 0 to the
// lighting controller's scale of the machine profile (255).
//
// Percentage to level: round(percent × scale / 100), halves upwards, so the odd multiples
// of 10 % land half a level up (10 % → 26, 50 % → 128, 90 % → 230). Level to percentage:
// 10 × round(level × 10 / scale). Every step the user sets therefore reads back as the
// same percentage, and the machine's default level 128 shows 50 %.
Item {
    id: brightness

    property QtObject lightingModel
    readonly property bool detected: lightingModel !== null && lightingModel.detected === true
    readonly property bool isFocusSlider: slider.activeFocus
    readonly property alias value: slider.value
    readonly property int levelScale: Zeph.machineProfile.brightnessScale

    implicitHeight: 40

    function percentOf(level) {
        const number = Number(level)
        if (!isFinite(number))
            return 0
        return 10 * Math.floor(Math.min(levelScale, Math.max(0, number)) * 10 / levelScale + 0.5)
    }

    function levelOf(percent) {
        return Math.floor(percent * levelScale / 100 + 0.5)
    }

    function increase() {
        if (detected)
            slider.increase()
    }

    function decrease() {
        if (detected)
            slider.decrease()
    }

    function follow(level) {
        slider.value = percentOf(level)
    }

    function followModel() {
        follow(lightingModel !== null ? lightingModel.effectiveBrightnessLevel : 0)
    }

    Component.onCompleted: followModel()
    onLightingModelChanged: followModel()

    Connections {
        target: brightness.lightingModel
        function onEffectiveBrightnessLevelChanged() {
            brightness.follow(brightness.lightingModel.effectiveBrightnessLevel)
        }
        function onBrightnessLevelChanged() {
            brightness.follow(brightness.lightingModel.brightnessLevel)
        }
    }

    Slider {
        id: slider
        objectName: "brightnessSlider"
        anchors.fill: parent
        from: 0
        to: 100
        stepSize: 10
        // The handle moves in whole steps, so a dragged percentage is one the model keeps.
        snapMode: Slider.SnapAlways
        enabled: brightness.detected
        focusPolicy: Qt.TabFocus
        leftPadding: 0
        rightPadding: 0

        Accessible.name: "Active brightness lever"

        // The level is written only when the position says something new: following the
        // model (a status reply of the machine, the controller coming back) writes nothing,
        // so the machine's own level is never replaced by the slider's rounding of it.
        onValueChanged: {
            if (value > 0 && value < stepSize / 2) {
                slider.decrease()
                return
            }
            const model = brightness.lightingModel
            if (model !== null && model.detected && value !== brightness.percentOf(model.brightnessLevel))
                model.brightnessLevel = brightness.levelOf(value)
        }

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: slider.availableWidth
            height: 6
            radius: 15
            color: UiStyle.sliderTrackColor

            Rectangle {
                objectName: "brightnessFill"
                width: slider.handle.x + slider.handle.width / 2 - slider.leftPadding
                height: parent.height
                radius: parent.radius
                color: UiStyle.layer9
            }
        }

        handle: Rectangle {
            objectName: "brightnessHandle"
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + (slider.availableHeight - height) / 2
            width: 39
            height: 18
            radius: 8
            color: UiStyle.layer9

            Text {
                objectName: "brightnessText"
                anchors.centerIn: parent
                text: Math.round(slider.value) + "%"
                textFormat: Text.PlainText
                color: UiStyle.titlebarBackgroundColor
                font.family: UiStyle.fontFamily
                font.pixelSize: 10
            }

            CustomCursorArea {
                anchors.fill: parent
                cursor: cursorProvider.getCustomCursor()
            }
        }
    }
}
