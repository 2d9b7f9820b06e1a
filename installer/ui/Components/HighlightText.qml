import QtQuick 2.15
import "../Style"

// A heading in the brand yellow.
Text {
    color: UiStyle.accent1
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.largeTextFont
    font.weight: Font.DemiBold
}
