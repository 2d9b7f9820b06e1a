import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The installer's target page: where the product goes and which shortcuts it gets.
Item {
    id: page

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 40
        anchors.bottomMargin: 32
        spacing: 0

        HighlightText {
            objectName: "targetHeading"
            Layout.fillWidth: true
            text: qsTr("We are ready to install the essential components to start your journey with Application")
            color: UiStyle.layer9
            font.pixelSize: 18
            wrapMode: Text.WordWrap
        }

        RowLayout {
            Layout.topMargin: 32
            Layout.fillWidth: true
            spacing: 12

            TextField {
                id: targetField
                objectName: "targetField"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                readOnly: true
                text: mainController.targetDir
                color: UiStyle.layer9
                selectByMouse: true
                font.family: UiStyle.openSansFont
                font.pixelSize: UiStyle.mediumTextFont
                leftPadding: 12
                background: Rectangle {
                    radius: UiStyle.radius
                    color: UiStyle.layer4
                    border.color: UiStyle.layer6
                }
            }

            TextButton {
                objectName: "browseButton"
                text: qsTr("Browse…")
                onClicked: mainController.openFileDialog()
            }
        }

        AppCheckBox {
            id: desktopShortcut
            objectName: "desktopShortcut"
            Layout.topMargin: 24
            text: qsTr("Create Desktop Shortcut")
            checked: true
        }

        AppCheckBox {
            id: startMenuShortcut
            objectName: "startMenuShortcut"
            Layout.topMargin: 8
            text: qsTr("Create Shortcut in Start Menu")
            checked: true
        }

        Item {
            Layout.fillHeight: true
        }

        DefaultTextButton {
            objectName: "nextButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Next")
            onClicked: {
                mainController.isCreateDesktopShortcut = desktopShortcut.checked
                mainController.isCreateShortcutInStartMenu = startMenuShortcut.checked
                mainController.doAction()
            }
        }
    }
}
