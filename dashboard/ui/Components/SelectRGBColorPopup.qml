import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0
import "ColorUtils.js" as ColorUtils

// The colour selector of the static effect. The disc, the RGB numbers and the HEX code
// all edit colorHSVA; each chosen colour goes to the model at once, so the machine shows
// it while the pop-up is open. OK keeps it, CANCEL brings back the colour saved when the
// colour box was clicked; the close button, Escape and a press outside just close. The
// pop-up closes (writing nothing) when the lighting controller goes away or the effect
// stops being the static one.
Popup {
    id: popup

    property QtObject lightingModel
    readonly property bool detected: lightingModel !== null && lightingModel.detected === true
    property vector4d colorHSVA: Qt.vector4d(1, 0, 1, 1)
    readonly property vector4d rgba: ColorUtils.hsvaToRgba(colorHSVA.x, colorHSVA.y, colorHSVA.z, colorHSVA.w)
    // The last colour chosen here; unset until the first choice.
    property color chosenColor

    // A notification window has opened: the keyboard comes back into the pop-up.
    function onNotificationShow() {
        body.forceActiveFocus()
    }

    // The model keeps 8 bits per channel: the colour is written as it will be stored.
    // Written even when it equals the last choice, since CANCEL may have restored
    // another colour since.
    function chooseColor(red, green, blue) {
        chosenColor = Qt.rgba(ColorUtils.byteOf(red) / 255, ColorUtils.byteOf(green) / 255,
                              ColorUtils.byteOf(blue) / 255, 1)
        if (detected)
            lightingModel.rgbColor = chosenColor
    }

    function followModel() {
        if (lightingModel === null)
            return
        colorHSVA = ColorUtils.rgbaToHsva(lightingModel.getRed() / 255, lightingModel.getGreen() / 255,
                                          lightingModel.getBlue() / 255, colorHSVA.w)
    }

    function setFromRgba(red, green, blue) {
        colorHSVA = ColorUtils.rgbaToHsva(red, green, blue, colorHSVA.w)
        chooseColor(red, green, blue)
    }

    function accept() {
        close()
    }

    function cancel() {
        close()
        if (detected)
            lightingModel.restoreColor()
    }

    // CANCEL and OK: a click, Enter or Return activates them.
    component PopupButton: Rectangle {
        id: button

        property string text
        property string accessibleDescription
        property color normalColor
        property color hoveredColor
        property color pressedColor
        property color textColor
        property color focusFrameColor: UiStyle.borderFocusColor
        readonly property bool hovered: buttonArea.containsMouse
        readonly property bool down: buttonArea.pressed

        signal activated(bool clickedWithMouse)

        height: 32
        radius: 2
        color: down ? pressedColor : hovered ? hoveredColor : normalColor
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.description: accessibleDescription
        Accessible.onPressAction: activated(false)

        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                button.activated(false)
            }
        }

        Text {
            anchors.centerIn: parent
            text: button.text
            textFormat: Text.PlainText
            color: button.textColor
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.Bold
        }

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            radius: parent.radius
            border.width: 1
            border.color: button.focusFrameColor
            visible: button.activeFocus
        }

        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.activated(true)
        }
    }

    width: 348
    height: 451
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Component.onCompleted: followModel()
    onOpened: body.forceActiveFocus()

    Connections {
        target: popup.lightingModel
        function onRgbColorChanged() {
            popup.followModel()
        }
        function onDetectionStatusChanged() {
            if (!popup.lightingModel.detected)
                popup.close()
        }
        function onRgbEffectChanged() {
            if (popup.lightingModel.rgbEffect !== "Static")
                popup.close()
        }
    }

    Overlay.modal: Rectangle {
        color: UiStyle.popupDimColor
        radius: 6
    }

    background: Rectangle {
        radius: 6
        color: UiStyle.windowBackgroundColor
    }

    contentItem: Item {
        TitleBarSettings {
            id: titleBar
            width: parent.width
            height: 38
            radius: 6
            title: "SELECT RGB COLOR"
            onClosed: popup.close()
        }

        Item {
            id: body
            objectName: "colorBody"
            anchors.top: titleBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 17

            MouseArea {
                anchors.fill: parent
                onClicked: body.forceActiveFocus(Qt.MouseFocusReason)
            }

            ColorCircle {
                id: colorCircle
                objectName: "colorCircle"
                // Centred without the anchors' rounding to whole pixels: in a window
                // that centres the pop-up, the disc's centre then falls on a whole pixel
                // and a click can hit it exactly.
                x: (parent.width - width) / 2
                y: 1
                hue: popup.colorHSVA.x
                saturation: popup.colorHSVA.y
                // The disc always gives full value.
                onUpdateHS: {
                    popup.colorHSVA = Qt.vector4d(hue, saturation, 1, popup.colorHSVA.w)
                    popup.chooseColor(popup.rgba.x, popup.rgba.y, popup.rgba.z)
                }
            }

            RgbParameter {
                id: rgbRow
                objectName: "rgbRow"
                x: 25
                anchors.top: colorCircle.bottom
                anchors.topMargin: 21
                lightingModel: popup.lightingModel
                rgbaColor: popup.rgba
                onApplyChangeByNumber: {
                    const channels = { "Red": 0, "Green": 1, "Blue": 2 }
                    const rgb = [popup.rgba.x, popup.rgba.y, popup.rgba.z]
                    const index = channels[channelName]
                    const number = Math.round(ColorUtils.clamp(channelValue, 0, 255))
                    if (index === undefined || number === ColorUtils.byteOf(rgb[index]))
                        return
                    rgb[index] = number / 255
                    popup.setFromRgba(rgb[0], rgb[1], rgb[2])
                }
            }

            HexParameter {
                objectName: "hexRow"
                x: 25
                anchors.top: rgbRow.bottom
                anchors.topMargin: 5
                lightingModel: popup.lightingModel
                rgbaColor: popup.rgba
                onApplyChangeByHexCode: popup.setFromRgba(red / 255, green / 255, blue / 255)
            }

            PopupButton {
                objectName: "cancelButton"
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                width: 157
                text: "CANCEL"
                accessibleDescription: "Click to cancel change"
                normalColor: UiStyle.backgroundButton
                hoveredColor: UiStyle.hoveredBackgroundButton
                pressedColor: UiStyle.pressedBackgroundButton
                textColor: down ? UiStyle.titlebarBackgroundColor
                                : hovered ? UiStyle.layer9 : UiStyle.cancelTextColor
                onActivated: popup.cancel()
            }

            PopupButton {
                objectName: "okButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 148
                text: "OK"
                accessibleDescription: "Click to apply change"
                normalColor: UiStyle.applyButtonColor
                hoveredColor: UiStyle.applyButtonHoveredColor
                pressedColor: UiStyle.applyButtonHoveredColor
                textColor: UiStyle.titlebarBackgroundColor
                focusFrameColor: UiStyle.layer9
                onActivated: {
                    if (clickedWithMouse)
                        titleBar.forceActiveFocus()
                    popup.accept()
                }
            }
        }
    }
}
