import QtQuick 2.15
import UiStyle 1.0

// The RGB row of the colour selector: red, green and blue of rgbaColor as 0 to 255,
// each editable; an edited channel comes out through applyChangeByNumber with its name
// ("Red", "Green" or "Blue").
Item {
    id: row

    property QtObject lightingModel
    property vector4d rgbaColor: Qt.vector4d(1, 1, 1, 1)

    signal applyChangeByNumber(int channelValue, string channelName)

    implicitWidth: frame.x + frame.width
    implicitHeight: 32
    enabled: lightingModel !== null && lightingModel.detected === true

    function byteOf(channel) {
        return Math.floor(Math.min(1, Math.max(0, channel)) * 255 + 0.5) || 0
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        text: "RGB"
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
        width: 192
        height: parent.height
        color: "transparent"
        border.width: 1
        border.color: UiStyle.rgbaParameterFrameColor

        Row {
            height: parent.height
            leftPadding: 12
            spacing: 12

            Repeater {
                model: [
                    { name: "Red", action: "Pick red value" },
                    { name: "Green", action: "Pick green value" },
                    { name: "Blue", action: "Pick blue value" }
                ]

                delegate: Row {
                    height: frame.height
                    spacing: 12

                    RgbNumber {
                        objectName: "number" + modelData.name
                        width: 20
                        height: parent.height
                        action: modelData.action
                        rgbNumber: row.byteOf([row.rgbaColor.x, row.rgbaColor.y, row.rgbaColor.z][index])
                        onApplyChange: row.applyChangeByNumber(channelValue, modelData.name)
                    }

                    Rectangle {
                        width: 1
                        height: parent.height
                        color: UiStyle.rgbaParameterFrameColor
                    }
                }
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "100%"
                textFormat: Text.PlainText
                color: UiStyle.layer9
                font.family: UiStyle.fontFamily
                font.pixelSize: 10
                font.weight: Font.Light
                font.letterSpacing: 2
            }
        }
    }
}
