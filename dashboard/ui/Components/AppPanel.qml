import QtQuick 2.15
import UiStyle 1.0

// The dark rounded panel the dashboard's boxes sit on.
Rectangle {
    radius: 4
    color: UiStyle.componentBackgroundColor
}
