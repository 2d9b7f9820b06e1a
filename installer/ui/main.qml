import QtQuick 2.15
import QtQuick.Window 2.15
import "ui"
import "ui/Components"
import "ui/Delegates"
import "ui/Pages"
import "ui/Style"

// The setup program's one window: frameless, with a title bar of its own, showing the
// controller's current page. The title bar's close button asks before anything ends;
// closing the window any other way does nothing.
Window {
    id: window

    readonly property int cornerRadius: 7

    width: 1000
    height: 562
    visible: true
    color: "transparent"
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint
    title: titleBar.title

    onClosing: close.accepted = false

    // The installer build waits until the user's region is known before it goes on.
    onVisibleChanged: {
        if (visible && !BUILD_UNINSTALLER && !dataMiningMgr.legalAreaDetected) {
            popup.title = qsTranslate("ScanningPopupDelegate", "Waiting for set up")
            popup.closeButtonVisible = false
            popup.bodySource = "qrc:/ui/Delegates/ScanningPopupDelegate.qml"
            popup.open()
        }
    }

    Connections {
        target: dataMiningMgr
        function onLegalAreaDetectedChanged() {
            popup.close()
        }
    }

    // The window manager moves the window when it can; without one the window follows
    // the mouse itself.
    MouseArea {
        objectName: "dragArea"
        y: 2
        width: parent.width
        height: 40
        property point pressPoint
        property bool movedBySystem: false
        onPressed: {
            pressPoint = Qt.point(mouse.x, mouse.y)
            movedBySystem = window.startSystemMove()
        }
        onPositionChanged: {
            if (movedBySystem)
                return
            window.x += mouse.x - pressPoint.x
            window.y += mouse.y - pressPoint.y
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: window.cornerRadius
        color: UiStyle.layer3
    }

    TitleBar {
        id: titleBar
        width: parent.width
        height: 40
        radius: window.cornerRadius
        onMinimizeRequested: window.showMinimized()
        onCloseRequested: exitPage.visible = true
    }

    Loader {
        id: pageLoader
        objectName: "pageLoader"
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        source: mainController.currentPage
    }

    ExitPage {
        id: exitPage
        objectName: "exitPage"
        anchors.fill: pageLoader
        radius: window.cornerRadius
        visible: false
    }

    AppPopup {
        id: popup
        objectName: "windowPopup"
    }
}
