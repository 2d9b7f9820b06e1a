import QtQuick 2.15
import UiStyle 1.0
import "ColorUtils.js" as ColorUtils

// The HEX row of the colour selector: a swatch and the six digits of rgbaColor. Only six
// hexadecimal digits can be committed; they come out as red, green and blue (0 to 255)
// through applyChangeByHexCode, and an unfinished text falls back to the colour shown.
Item {
    id: row

    property QtObject lightingModel
    property vector4d rgbaColor: Qt.vector4d(1, 1, 1, 1)
    readonly property string hexCode: ColorUtils.hexaFromRGBA(rgbaColor.x, rgbaColor.y, rgbaColor.z, rgbaColor.w)
                                      .toUpperCase()

    signal applyChangeByHexCode(int red, int green, int blue)

    implicitWidth: frame.x + frame.width
    implicitHeight: 32
    enabled: lightingModel !== null && lightingModel.detected === true

    function showCode() {
        input.text = hexCode
    }

    onHexCodeChanged: showCode()

    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        text: "HEX"
        textFormat: Text.PlainText
        color: UiStyle.layer9
        font.family: UiStyle.fontFamily
        font.pixelSize: 10
        font.weight: Font.Light
        font.letterSpacing: 3
    }

    Rectangle {
        id: frame
        x: 28 + 21
        width: 126
        height: parent.height
        color: "transparent"
        border.width: 1
        border.color: input.activeFocus ? UiStyle.borderFocusColor : UiStyle.rgbaParameterFrameColor

        Rectangle {
            id: swatch
            objectName: "hexSwatch"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 2
            color: Qt.rgba(row.rgbaColor.x, row.rgbaColor.y, row.rgbaColor.z, 1)
        }

        Text {
            id: hash
            anchors.left: swatch.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "#"
            textFormat: Text.PlainText
            color: UiStyle.layer9
            font: input.font
        }

        TextInput {
            id: input
            objectName: "hexInput"
            anchors.left: hash.right
            anchors.leftMargin: 2
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            activeFocusOnTab: true
            selectByMouse: true
            clip: true
            color: UiStyle.layer9
            selectionColor: UiStyle.hoveredBackgroundButton
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.Light
            font.letterSpacing: 3
            font.capitalization: Font.AllUppercase
            validator: RegularExpressionValidator { regularExpression: /[0-9A-Fa-f]{6}/ }
            text: row.hexCode

            Accessible.role: Accessible.EditableText
            Accessible.name: "HEX"

            onEditingFinished: {
                const channel = function (i) { return parseInt(text.substr(2 * i, 2), 16) }
                row.applyChangeByHexCode(channel(0), channel(1), channel(2))
                row.showCode()
            }
            onActiveFocusChanged: {
                if (!activeFocus && !acceptableInput)
                    row.showCode()
            }
        }
    }
}
