import QtQuick 2.15
import UiStyle 1.0

// The installer download's progress on the software version page, with a close icon
// that stops it.
Rectangle {
    id: box

    // Per cent, 0 to 100.
    property int value: 0

    signal stopState()

    width: 271
    height: 43
    radius: 16
    color: UiStyle.componentBackgroundColor

    Rectangle {
        id: track
        x: 25
        anchors.verticalCenter: parent.verticalCenter
        width: 199
        height: 3
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.17)

        Rectangle {
            objectName: "fill"
            width: track.width * Math.max(0, Math.min(box.value, 100)) / 100
            height: parent.height
            radius: parent.radius
            color: UiStyle.layer9
        }
    }

    IconButton {
        objectName: "stopDownload"
        anchors.right: parent.right
        anchors.rightMargin: 20 - (width - iconSize) / 2
        anchors.verticalCenter: parent.verticalCenter
        iconSize: 8.5
        source: "qrc:/asset/Icon_Close-01-01.svg"
        btnName: "Stop"
        btnDescription: "Click to stop the download"
        onClicked: box.stopState()
    }
}
