import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Style"

// The overlay over the page that the title bar's close button shows: Yes leaves through
// the current page's cancel action, No returns to the page as it was.
Rectangle {
    id: exitPage

    color: UiStyle.layer3

    // Round lower corners like the window's (set radius); the upper ones meet the title bar.
    Rectangle {
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    // The page beneath takes no clicks while the question is shown.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 24

        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            source: "qrc:/ui/asset/warning_red.svg"
            sourceSize: Qt.size(64, 64)
        }

        Text {
            objectName: "exitQuestion"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Are you sure you want to cancel?")
            color: UiStyle.layer9
            font.family: UiStyle.openSansFont
            font.pixelSize: UiStyle.titleTextPopupFont
            font.weight: Font.DemiBold
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16

            TextButton {
                objectName: "exitNoButton"
                text: qsTr("No")
                onClicked: exitPage.visible = false
            }
            DefaultTextButton {
                objectName: "exitYesButton"
                text: qsTr("Yes")
                onClicked: mainController.cancelAction()
            }
        }
    }
}
