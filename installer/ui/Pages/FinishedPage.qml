import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The result of the installation or removal. Finish leaves the program, and after a
// fresh installation Start Application opens the dashboard.
Item {
    id: page

    readonly property bool succeeded: mainController.finalResult === 0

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

        Image {
            objectName: "failureIcon"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.bottomMargin: 20
            visible: !page.succeeded
            source: "qrc:/ui/asset/warning_red.svg"
            sourceSize: Qt.size(64, 64)
        }

        Text {
            objectName: "headline"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.succeeded ? qsTr("Congratulations!")
                                 : qsTr("%1 was unable to complete the installation.")
                                   .arg(mainController.isUninstall ? "Pellix Dashboard Uninstaller"
                                                                   : "Pellix Dashboard Installer")
            color: page.succeeded ? UiStyle.accent1 : UiStyle.layer9
            font.family: UiStyle.openSansFont
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }

        NormalText {
            objectName: "resultLine"
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            text: page.succeeded ? qsTr("%1 successful.").arg(mainController.isUninstall ? qsTr("Uninstallation")
                                                                                          : qsTr("Installation"))
                                 : ""
            font.pixelSize: UiStyle.largeTextFont
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 16

            TextButton {
                objectName: "startButton"
                text: qsTr("Start Application")
                visible: !mainController.isUninstall && page.succeeded
                onClicked: mainController.doAction()
            }
            DefaultTextButton {
                objectName: "finishButton"
                text: qsTr("Finish")
                onClicked: mainController.cancelAction()
            }
        }
    }
}
