import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0
import "Components"

// The window's own title bar: logo, title, the HOME and COOLING tabs on machines with
// fan curves, and the window buttons. Dragging it moves the window.
Rectangle {
    id: titleBar
    objectName: "titleBar"

    property int currentTab: 0
    property int radius: 6

    signal settingsRequested()
    signal helpRequested()
    signal minimizeRequested()
    signal closeRequested()

    readonly property var tabNames: ["HOME", "COOLING"]

    implicitHeight: 48
    color: UiStyle.titlebarBackgroundColor
    // Only the top corners are round: the lower half is covered by a square strip.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.radius
        color: parent.color
    }

    function activateTab(index) {
        if (index >= 0 && index < tabNames.length)
            currentTab = index
    }

    // The window manager moves the window when it can; without one (or where it
    // refuses) the window follows the mouse itself.
    MouseArea {
        anchors.fill: parent
        property point pressPoint
        property bool movedBySystem: false
        onPressed: {
            pressPoint = Qt.point(mouse.x, mouse.y)
            movedBySystem = Window.window.startSystemMove()
        }
        onPositionChanged: {
            if (movedBySystem)
                return
            Window.window.x += mouse.x - pressPoint.x
            Window.window.y += mouse.y - pressPoint.y
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12

        Image {
            Layout.preferredWidth: 31
            Layout.preferredHeight: 31
            source: "qrc:/asset/logoicon/logo.svg"
            sourceSize: Qt.size(62, 62)
            fillMode: Image.PreserveAspectFit
        }

        Text {
            objectName: "titleText"
            text: titleBar.currentTab === 1 ? "PELLIX | COOLING" : "PELLIX | DASHBOARD"
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 6
        }

        Row {
            id: tabs
            objectName: "tabs"
            Layout.leftMargin: 24
            spacing: 8
            visible: Zeph.isFanCurve

            Repeater {
                model: titleBar.tabNames
                delegate: TitleButton {
                    objectName: "tab" + modelData
                    text: modelData
                    active: titleBar.currentTab === index
                    activeFocusOnTab: tabs.visible
                    onActivated: titleBar.activateTab(index)
                    Keys.onLeftPressed: titleBar.activateTab(0)
                    Keys.onRightPressed: titleBar.activateTab(1)
                }
            }
        }

        Item { Layout.fillWidth: true }

        IconButton {
            objectName: "settingsButton"
            source: "qrc:/asset/settings.png"
            iconSize: 20
            btnName: "Settings"
            btnDescription: "Open the settings"
            onClicked: titleBar.settingsRequested()
        }
        IconButton {
            objectName: "helpButton"
            source: "qrc:/asset/Help_icon.svg"
            iconSize: 20
            btnName: "Help"
            btnDescription: "Open the help centre"
            onClicked: titleBar.helpRequested()
        }
        IconButton {
            source: "qrc:/asset/minimize_icon.png"
            iconSize: 20
            btnName: "Minimize"
            btnDescription: "Minimize the window"
            onClicked: titleBar.minimizeRequested()
        }
        IconButton {
            objectName: "closeButton"
            source: "qrc:/asset/close_icon.png"
            iconSize: 20
            btnName: "Close"
            btnDescription: "Close the window"
            onClicked: titleBar.closeRequested()
        }
    }
}
