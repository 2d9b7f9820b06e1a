import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Style"

// The accented button of a page (the step forward): yellow with dark text.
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
             : control.hovered ? "#C2BE15" : UiStyle.accent1
        opacity: control.enabled ? 1 : 0.3
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: !control.enabled ? UiStyle.layer7
             : control.pressed || control.hovered ? UiStyle.layer1 : UiStyle.layer5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
