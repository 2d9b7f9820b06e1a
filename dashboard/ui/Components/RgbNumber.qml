import QtQuick 2.15
import UiStyle 1.0

// One channel of the RGB row, 0 to 255. Only a channel number can be typed; finishing
// the edit (Enter, or the keyboard leaving) hands it over with applyChange, and a text
// left unfinished falls back to the number shown.
Item {
    id: field

    property int rgbNumber: 0
    property string action

    signal applyChange(int channelValue)

    implicitWidth: 20
    implicitHeight: 32

    function showNumber() {
        input.text = String(rgbNumber)
    }

    onRgbNumberChanged: showNumber()

    TextInput {
        id: input
        objectName: "numberInput"
        anchors.fill: parent
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        activeFocusOnTab: true
        selectByMouse: true
        clip: true
        color: UiStyle.layer9
        selectionColor: UiStyle.hoveredBackgroundButton
        font.family: UiStyle.fontFamily
        font.pixelSize: 10
        font.weight: Font.Light
        // 0 to 255 in one to three digits; two-digit texts may start with 0.
        validator: RegularExpressionValidator { regularExpression: /[0-9]{1,2}|1[0-9]{2}|2[0-4][0-9]|25[0-5]/ }
        text: String(field.rgbNumber)

        Accessible.role: Accessible.EditableText
        Accessible.name: field.action

        onEditingFinished: {
            field.applyChange(Number(text))
            field.showNumber()
        }
        onActiveFocusChanged: {
            if (!activeFocus && !acceptableInput)
                field.showNumber()
        }
    }

    Rectangle {
        objectName: "numberFocusFrame"
        anchors.centerIn: parent
        width: 46
        height: 32
        color: "transparent"
        border.width: 2
        border.color: UiStyle.borderFocusColor
        visible: input.activeFocus
    }
}
