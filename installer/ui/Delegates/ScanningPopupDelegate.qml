import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The body of the pop-up shown while the installer finds out the user's region.
Item {
    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 12

        AppAnimatedImage {
            objectName: "busyRing"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            source: "qrc:/ui/asset/gifFile/DualRing-1s-200px.gif"
        }

        NormalText {
            objectName: "waitingText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("We are getting ready, this could take several minutes.")
            color: UiStyle.layer9
        }
    }
}
