import QtQuick 2.15
import "../Style"

// Body text that wraps at word boundaries within its width; links show in yellow.
Text {
    color: UiStyle.layer8
    linkColor: UiStyle.accent1
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.mediumTextFont
    wrapMode: Text.WordWrap
    lineHeight: 1.2

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
