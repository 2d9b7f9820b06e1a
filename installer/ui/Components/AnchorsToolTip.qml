import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Style"

// A light tool tip with dark text that shows after the pointer has rested a while.
ToolTip {
    id: toolTip

    delay: 1200
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.minimumTextFont

    contentItem: Text {
        text: toolTip.text
        font: toolTip.font
        color: UiStyle.layer1
    }

    background: Rectangle {
        radius: UiStyle.radius
        color: UiStyle.layer9
    }
}
