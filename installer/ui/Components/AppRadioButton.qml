import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Style"

// A radio button with a round grey indicator and a small white dot. Its text may hold
// links, which it reports through linkActivated.
RadioButton {
    id: control

    property int textFormat: Text.AutoText

    signal linkActivated(string link)

    hoverEnabled: true
    spacing: 10
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.mediumTextFont

    indicator: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 16
        height: 16
        radius: 8
        color: control.checkable ? UiStyle.layer6 : UiStyle.layer5

        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            radius: 4
            color: UiStyle.layer9
            visible: control.checked
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        textFormat: control.textFormat
        font: control.font
        color: control.hovered ? UiStyle.layer9 : UiStyle.layer8
        linkColor: UiStyle.accent1
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        onLinkActivated: control.linkActivated(link)

        // Links take the click; the rest of the text checks the button.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
