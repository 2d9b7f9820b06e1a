import QtQuick 2.15
import QtQuick.Controls 2.15
import QtGraphicalEffects 1.15
import "../Style"

// A flat button that is only an icon, tinted grey, lighter while hovered and white while
// pressed; with an optional tool tip.
AbstractButton {
    id: control

    property url source
    property int iconSize: 16
    property color hoverColor: UiStyle.layer8
    property string toolTipText

    implicitWidth: iconSize + 8
    implicitHeight: iconSize + 8
    hoverEnabled: true

    contentItem: Item {
        Image {
            id: icon
            anchors.centerIn: parent
            width: control.iconSize
            height: control.iconSize
            source: control.source
            sourceSize: Qt.size(control.iconSize * 2, control.iconSize * 2)
            fillMode: Image.PreserveAspectFit
            visible: false
        }

        ColorOverlay {
            anchors.fill: icon
            source: icon
            color: !control.enabled ? UiStyle.layer6
                 : control.pressed ? UiStyle.layer9
                 : control.hovered ? control.hoverColor : UiStyle.layer7
        }
    }

    background: Item {}

    AnchorsToolTip {
        visible: control.toolTipText.length > 0 && control.hovered
        text: control.toolTipText
    }
}
