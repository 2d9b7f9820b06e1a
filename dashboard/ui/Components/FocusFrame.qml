import QtQuick 2.15
import UiStyle 1.0

// The yellow frame around the item that holds the keyboard; give it the item's radius
// and make it visible while the item has active focus.
Rectangle {
    anchors.fill: parent
    color: "transparent"
    border.width: 1
    border.color: UiStyle.borderFocusColor
}
