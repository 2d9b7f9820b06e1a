import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0

// The frame of the title bar's pop-ups: modal over the dimmed window, a title bar with
// its close button over the body. The close button, Escape and a press outside close
// it. What is declared inside goes into the body; a pop-up with a title bar of its own
// sets titleBarHeight to 0 and puts it there.
Popup {
    id: popup

    property string title
    property int titleBarHeight: 38
    readonly property alias titleBar: titleBar
    readonly property alias body: body
    default property alias content: body.data

    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle {
        color: UiStyle.popupDimColor
        opacity: 0.8
        radius: 6
    }

    background: Rectangle {
        radius: 7
        color: UiStyle.windowBackgroundColor
    }

    contentItem: Item {
        TitleBarSettings {
            id: titleBar
            width: parent.width
            height: popup.titleBarHeight
            visible: height > 0
            radius: 7
            title: popup.title
            titleColor: UiStyle.layer9
            onClosed: popup.close()
        }

        FocusScope {
            id: body
            anchors.top: titleBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }
    }
}
