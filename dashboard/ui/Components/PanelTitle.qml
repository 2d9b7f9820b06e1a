import QtQuick 2.15
import UiStyle 1.0

// The small spaced-out caption at the top of a panel.
Text {
    textFormat: Text.PlainText
    color: UiStyle.captionTextColor
    font.family: UiStyle.fontFamily
    font.pixelSize: 8
    font.letterSpacing: 5
}
