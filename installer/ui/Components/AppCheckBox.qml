import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Style"

// A check box with a square grey indicator and a small white mark.
CheckBox {
    id: control

    hoverEnabled: true
    spacing: 10
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.mediumTextFont

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 16
        height: 16
        radius: 2
        color: control.checkable ? UiStyle.layer6 : UiStyle.layer5

        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 2
            color: UiStyle.layer9
            visible: control.checked
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.hovered ? UiStyle.layer9 : UiStyle.layer8
        verticalAlignment: Text.AlignVCenter
    }
}
