import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The installer's notice that an installed version must be removed first.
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

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            source: "qrc:/ui/asset/warning_red.svg"
            sourceSize: Qt.size(64, 64)
        }

        NormalText {
            objectName: "noticeText"
            // A notice to read at a glance: long translations wrap to a few short lines.
            Layout.fillWidth: true
            Layout.maximumWidth: 640
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Before installing this version of the Pellix Dashboard, it is recommended<br> to uninstall the current version. Please remove the existing<br>version and then restart the installation process.")
            color: UiStyle.layer9
            font.pixelSize: UiStyle.largeTextFont
            lineHeight: 1.3
            wrapMode: Text.WordWrap
        }

        Item {
            Layout.fillHeight: true
        }

        DefaultTextButton {
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("OK")
            onClicked: Qt.quit()
        }
    }
}
