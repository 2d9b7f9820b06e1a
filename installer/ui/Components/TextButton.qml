import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Style"

// The plain button of a page (cancel, the other choices): grey with light text.
Button {
    id: control

    implicitWidth: Math.max(120, contentItem.implicitWidth + 32)
    implicitHeight: 36
    hoverEnabled: true
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.mediumTextFont
    font.weight: Font.DemiBold

    background: Rectangle {
        radius: UiStyle.radius
        color: !control.enabled ? UiStyle.layer5
             : control.pressed ? UiStyle.layer8
             : control.hovered ? "#5D5D5D" : UiStyle.layer6
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: !control.enabled ? UiStyle.layer7
             : control.pressed ? UiStyle.layer1
             : control.hovered ? UiStyle.layer9 : UiStyle.layer8
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
