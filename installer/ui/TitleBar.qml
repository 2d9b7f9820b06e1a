import QtQuick 2.15
import QtQuick.Layouts 1.15
import "Components"
import "Style"

// The window's title bar: the logo, the program's name, and the minimise and close
// buttons. Dragging it moves the window (the window's drag area lies beneath it).
Rectangle {
    id: titleBar
    objectName: "titleBar"

    // Not translated: the product's name and the kind of program.
    readonly property string title: mainController.appName + (mainController.isUninstall ? " Uninstaller" : " Installer")

    signal minimizeRequested()
    signal closeRequested()

    color: UiStyle.layer1

    // Only the top corners are round: a square strip covers the lower ones.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 10

        Image {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: "qrc:/ui/asset/logo.svg"
            sourceSize: Qt.size(48, 48)
        }

        Text {
            objectName: "windowTitle"
            Layout.fillWidth: true
            text: titleBar.title
            color: UiStyle.layer9
            elide: Text.ElideRight
            font.family: UiStyle.gothamFont
            font.pixelSize: UiStyle.largeTextFont
            font.weight: Font.Medium
        }

        IconButton {
            objectName: "minimizeButton"
            source: "qrc:/ui/asset/minimize.svg"
            hoverColor: UiStyle.layer9
            onClicked: titleBar.minimizeRequested()
        }

        IconButton {
            objectName: "closeButton"
            source: "qrc:/ui/asset/close.svg"
            hoverColor: UiStyle.accent2
            onClicked: titleBar.closeRequested()
        }
    }
}
