import QtQuick 2.15
import QtQuick.Layouts 1.15
import Pellix.Installer 1.0
import "../Components"
import "../Style"

// The installer's page when the product is already there: open it, update or repair it,
// or uninstall it.
Item {
    id: page

    readonly property int installState: mainController.installState

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 44
        anchors.bottomMargin: 32
        spacing: 0

        HighlightText {
            objectName: "maintainHeading"
            Layout.fillWidth: true
            text: page.installState === InstallationController.UPDATE ? qsTr("You have an older version installed.")
                                                                       : qsTr("The latest version of Pellix Dashboard is installed.")
            color: UiStyle.layer9
            font.pixelSize: 22
            wrapMode: Text.WordWrap
        }

        NormalText {
            Layout.topMargin: 16
            text: qsTr("Select what you want to do:")
        }

        RowLayout {
            Layout.topMargin: 32
            spacing: 16

            TextButton {
                objectName: "openButton"
                text: qsTr("Open Application")
                onClicked: mainController.cancelAction()
            }
            TextButton {
                objectName: "updateButton"
                visible: page.installState !== InstallationController.NORMAL
                text: page.installState === InstallationController.UPDATE ? qsTr("Update") : qsTr("Repair")
                onClicked: mainController.updateAction()
            }
            DefaultTextButton {
                objectName: "uninstallButton"
                text: qsTr("Uninstall")
                onClicked: mainController.doAction()
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
