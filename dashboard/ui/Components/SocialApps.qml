import QtQuick 2.15
import UiStyle 1.0

// The social network buttons under the help center's entries. Opening one gives the
// keyboard back to the window's body; without a browser the address is handed on.
Column {
    id: social

    property var model
    property Item windowBody

    signal browserMissing(string address)

    spacing: 12

    function open(link) {
        if (windowBody)
            windowBody.forceActiveFocus()
        if (!helpCenterManager.openLink(link))
            social.browserMissing(link)
    }

    Text {
        text: "Reach out through your favorite social channels."
        color: UiStyle.layer9
        font.family: UiStyle.fontFamily
        font.pixelSize: 10
        font.weight: Font.Medium
    }

    Row {
        x: 11
        spacing: 18

        Repeater {
            model: social.model
            delegate: Item {
                id: button

                objectName: "social" + index
                width: 19
                height: 19
                activeFocusOnTab: true

                Accessible.role: Accessible.Link
                Accessible.name: model.name
                Accessible.description: model.accessibleName
                Accessible.onPressAction: social.open(model.link)

                Keys.onReturnPressed: social.open(model.link)
                Keys.onEnterPressed: social.open(model.link)

                Image {
                    anchors.fill: parent
                    source: model.icon
                    sourceSize: Qt.size(38, 38)
                }

                FocusFrame {
                    anchors.margins: -3
                    radius: 2
                    visible: button.activeFocus
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: social.open(model.link)
                }
            }
        }
    }
}
