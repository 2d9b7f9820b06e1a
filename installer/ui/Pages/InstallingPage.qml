import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The progress of the running installation or removal. It cannot be cancelled from here.
Item {
    id: page

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 44
        anchors.bottomMargin: 32
        spacing: 0

        Item {
            Layout.fillHeight: true
        }

        AppProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            title: mainController.isUninstall ? qsTr("Uninstalling...") : qsTr("Installing...")
            value: mainController.installingProgress
        }

        NormalText {
            objectName: "waitText"
            Layout.topMargin: 16
            Layout.fillWidth: true
            text: qsTr("Please wait while Setup configures Pellix Dashboard.")
            wrapMode: Text.WordWrap
        }

        Item {
            Layout.fillHeight: true
        }

        TextButton {
            objectName: "cancelButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Cancel")
            visible: false
        }
    }
}
