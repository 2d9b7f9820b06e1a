import QtQuick 2.15
import UiStyle 1.0

// The brightness box: its caption and, near the bottom, the slider between a small sun
// that lowers the brightness and a larger one that raises it.
Rectangle {
    id: box

    property QtObject lightingModel
    property string header: "ACTIVE BRIGHTNESS LEVEL (%)"
    // The percentage the slider shows.
    readonly property real value: slider.value
    readonly property bool detected: lightingModel !== null && lightingModel.detected === true

    radius: 4
    color: UiStyle.componentBackgroundColor

    // A click on a sun leaves the keyboard with the box itself (no frame shows).
    function takeKeyboard() {
        box.forceActiveFocus(Qt.MouseFocusReason)
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 17

        Text {
            width: parent.width
            text: box.header
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: UiStyle.captionTextColor
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 3
        }

        Item {
            objectName: "brightnessRow"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: content.height / 20
            width: parent.width
            height: 40

            IconButton {
                id: decreaseIcon
                objectName: "decreaseIcon"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                iconSize: 15
                activeFocusOnTab: false
                enabled: box.detected
                source: "qrc:/asset/Increase.svg"
                toolTipText: "Decrease"
                btnName: "Decrease"
                onClicked: {
                    box.takeKeyboard()
                    slider.decrease()
                }
            }

            ProgressBarBrightness {
                id: slider
                anchors.left: decreaseIcon.right
                anchors.leftMargin: 15
                anchors.right: increaseIcon.left
                anchors.rightMargin: 15
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height
                lightingModel: box.lightingModel
            }

            IconButton {
                id: increaseIcon
                objectName: "increaseIcon"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                iconSize: 20
                activeFocusOnTab: false
                enabled: box.detected
                source: "qrc:/asset/Increase.svg"
                toolTipText: "Increase"
                btnName: "Increase"
                onClicked: {
                    box.takeKeyboard()
                    slider.increase()
                }
            }

            FocusFrame {
                objectName: "sliderFocusFrame"
                radius: 4
                visible: slider.isFocusSlider
            }
        }
    }
}
