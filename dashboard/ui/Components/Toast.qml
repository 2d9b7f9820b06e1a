import QtQuick 2.15
import UiStyle 1.0

// A short message over the title bar that goes away by itself three seconds after it
// was shown or last changed.
Rectangle {
    id: toast

    property alias text: label.text
    readonly property int showMs: 3000

    function show(message) {
        text = message
        visible = true
        closeTimer.restart()
    }

    visible: false
    width: label.implicitWidth + 32
    height: 23
    radius: 16
    color: UiStyle.toastColor

    onTextChanged: {
        if (visible)
            closeTimer.restart()
    }

    Timer {
        id: closeTimer
        interval: toast.showMs
        onTriggered: toast.visible = false
    }

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: UiStyle.layer9
        font.family: UiStyle.fontFamily
        font.pixelSize: 10
    }
}
