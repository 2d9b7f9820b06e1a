import QtQuick 2.15
import "../Style"

// Body text in light grey.
Text {
    color: UiStyle.layer8
    font.family: UiStyle.openSansFont
    font.pixelSize: UiStyle.mediumTextFont
}
