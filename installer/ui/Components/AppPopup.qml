import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Style"

// The window's modal pop-up: a grey header with the title and a close button over a body
// that loads a document. Clicks outside leave it open; it may close itself after a while.
Popup {
    id: popup

    property string title
    property alias bodySource: body.source
    property alias bodyComponent: body.sourceComponent
    readonly property alias bodyItem: body.item
    property bool closeButtonVisible: true
    property bool autoClose: false
    property int autoCloseInterval: 10000

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 258
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: 0

    Overlay.modal: Rectangle {
        color: "#99000000"
    }

    background: Rectangle {
        color: UiStyle.layer5
        radius: UiStyle.radius
    }

    contentItem: Item {
        Rectangle {
            id: header
            objectName: "popupHeader"
            width: parent.width
            height: 40
            color: UiStyle.layer6
            radius: UiStyle.radius

            // Only the header's top corners are round.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }

            Text {
                objectName: "popupTitle"
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: popup.title
                color: UiStyle.layer9
                elide: Text.ElideRight
                font.family: UiStyle.openSansFont
                font.pixelSize: UiStyle.titleTextPopupFont
                font.weight: Font.DemiBold
            }

            IconButton {
                id: closeButton
                objectName: "popupCloseButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: popup.closeButtonVisible
                source: "qrc:/ui/asset/close.svg"
                onClicked: popup.close()
            }
        }

        Loader {
            id: body
            objectName: "popupBody"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }

    Timer {
        running: popup.opened && popup.autoClose
        interval: popup.autoCloseInterval
        onTriggered: popup.close()
    }
}
