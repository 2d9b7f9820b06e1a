import QtQuick 2.15
import UiStyle 1.0

// A box of the lighting area: a two-line caption, a line of text and below them either
// a picture or a colour swatch. While active, a click on the picture area or Enter,
// Return or Space with the box focused asks for the box's pop-up.
Rectangle {
    id: box

    property string header
    property string body
    property bool isColor: false
    property bool isActivate: true
    // What the picture area shows: the picture, or for a colour box the swatch colour.
    property url pictureSource
    property color swatchColor: "transparent"
    property string accessibleName
    property string accessibleDescription

    signal selectActiveRgbBox()

    radius: 4
    color: pictureArea.pressed && pictureArea.containsMouse ? UiStyle.backgroundButton
                                                           : UiStyle.componentBackgroundColor
    activeFocusOnTab: isActivate

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.onPressAction: select()

    function select() {
        if (isActivate)
            selectActiveRgbBox()
    }

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            box.select()
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 16

        Text {
            id: headerText
            width: parent.width
            // A line break before every "RGB": "ACTIVE " above, the rest below.
            text: box.header.toUpperCase().replace(/RGB/g, "\nRGB")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: UiStyle.captionTextColor
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 2.8
        }

        Text {
            id: bodyText
            objectName: "bodyText"
            anchors.top: headerText.bottom
            anchors.topMargin: 10
            width: parent.width
            text: box.body
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: UiStyle.captionTextColor
            font.family: UiStyle.fontFamily
            font.pixelSize: 8
            font.letterSpacing: 6
        }

        Item {
            objectName: "pictureArea"
            anchors.top: bodyText.bottom
            anchors.topMargin: 48
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: parent.width

            Image {
                objectName: "picture"
                anchors.fill: parent
                visible: !box.isColor
                source: box.isColor ? "" : box.pictureSource
                sourceSize: Qt.size(328, 166)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }

            Rectangle {
                objectName: "swatch"
                anchors.fill: parent
                visible: box.isColor
                radius: 8
                color: box.swatchColor
            }

            FocusFrame {
                objectName: "focusFrame"
                radius: 4
                visible: box.activeFocus
            }

            MouseArea {
                id: pictureArea
                anchors.fill: parent
                enabled: box.isActivate
                hoverEnabled: true
                cursorShape: box.isActivate ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: box.select()
            }
        }
    }
}
