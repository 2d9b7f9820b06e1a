import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0

// The dashboard's tooltip: white text on a dark rounded box with a small arrow towards
// the item it explains.
ToolTip {
    id: toolTip

    // Whether the box sits under the item (arrow on top) or over it.
    property bool below: true
    readonly property int arrowSize: 8

    delay: 1400
    padding: 8
    y: below ? parent.height + arrowSize : -implicitHeight - arrowSize

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0; duration: 100 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0; duration: 100 }
    }

    contentItem: Text {
        text: toolTip.text
        font.family: UiStyle.fontFamily
        font.pixelSize: 12
        color: UiStyle.layer9
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 4
            color: UiStyle.toolTipBackgroundColor
        }
        Rectangle {
            width: toolTip.arrowSize * Math.SQRT2
            height: width
            rotation: 45
            color: UiStyle.toolTipBackgroundColor
            x: (parent.width - width) / 2
            y: toolTip.below ? -height / 2 : parent.height - height / 2
        }
    }
}
