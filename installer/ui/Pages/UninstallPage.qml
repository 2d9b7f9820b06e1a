import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The uninstaller's first page: what is about to happen, a warning, and the choice.
// Cancel leaves at once without touching anything.
Item {
    id: page

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 44
        anchors.bottomMargin: 32
        spacing: 0

        HighlightText {
            objectName: "uninstallHeading"
            Layout.fillWidth: true
            text: qsTr("You are about to uninstall Pellix Dashboard software")
            color: UiStyle.layer9
            font.pixelSize: 22
            wrapMode: Text.WordWrap
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 32
            // As high as the warning's lines, which wrap at the box's width. A positioner,
            // not a layout: its height follows the wrapped texts without a binding loop.
            Layout.preferredHeight: warningColumn.height + 40
            radius: UiStyle.radius
            color: UiStyle.layer4
            border.color: UiStyle.layer5

            Rectangle {
                width: 4
                height: parent.height
                radius: 2
                color: UiStyle.accent2
            }

            Image {
                id: warningIcon
                x: 28
                y: 20
                width: 32
                height: 32
                source: "qrc:/ui/asset/warning_red.svg"
                sourceSize: Qt.size(64, 64)
            }

            Column {
                id: warningColumn
                x: warningIcon.x + warningIcon.width + 16
                y: 20
                width: parent.width - x - 20
                spacing: 10

                NormalText {
                    objectName: "warningTitle"
                    width: parent.width
                    text: qsTr("Warning: Uninstalling Critical Software")
                    color: UiStyle.layer9
                    font.pixelSize: UiStyle.largeTextFont
                    font.bold: true
                    wrapMode: Text.WordWrap
                }
                NormalText {
                    objectName: "warningText"
                    width: parent.width
                    text: qsTr("This action will uninstall vital software essential for maintaining system stability and customization. This may<br>result in unexpected behavior and loss of control over your system's lighting. Proceeding<br>with this action is not recommended. Are you certain you wish to continue?")
                    color: UiStyle.layer9
                    font.pixelSize: UiStyle.mediumTextFont
                    lineHeight: 1.3
                    wrapMode: Text.WordWrap
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 16

            TextButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: Qt.quit()
            }
            DefaultTextButton {
                objectName: "uninstallButton"
                text: qsTr("Uninstall")
                onClicked: mainController.doAction()
            }
        }
    }
}
