import QtQuick 2.15
import QtQuick.Layouts 1.15
import UiStyle 1.0

// The card of a notification window: a red title under its icon, the message under it and,
// when the window has one, a close button in the top right corner. Items declared inside
// the frame go under the message (the install alert's OK button). The frame takes the
// keyboard focus when it is loaded, so Tab and Escape work as soon as the window shows.
Rectangle {
    id: frame

    property string title
    property url icon
    // The message as shown (rich text; its <br/> break the lines) and as read out.
    property string message
    property string messageRead
    property bool closable: true
    default property alias footer: footer.data

    signal closeRequested()
    signal linkActivated(string link)

    radius: 8
    color: UiStyle.windowBackgroundColor
    border.width: 1
    border.color: UiStyle.windowBorderColor

    Accessible.role: Accessible.AlertMessage
    Accessible.name: title + ". " + messageRead

    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: frame.closeRequested()

    IconButton {
        objectName: "closeButton"
        visible: frame.closable
        activeFocusOnTab: visible
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        width: 20
        height: 20
        iconSize: 20
        source: "qrc:/asset/close_icon.png"
        btnName: "Close"
        btnDescription: "Close the notification " + frame.title
        onClicked: frame.closeRequested()
    }

    // Centred between a top margin that clears the close button and the bottom margin.
    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 40
        anchors.bottomMargin: 24
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 0

        Item { Layout.fillHeight: true }

        Image {
            objectName: "titleIcon"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            visible: frame.icon != ""
            source: frame.icon
            sourceSize: Qt.size(128, 128)
            fillMode: Image.PreserveAspectFit
        }

        Text {
            objectName: "title"
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: frame.title
            textFormat: Text.PlainText
            color: UiStyle.notificationTitleColor
            font.family: UiStyle.fontFamily
            font.pixelSize: UiStyle.notificationTitleSize
        }

        Text {
            objectName: "message"
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: frame.message
            textFormat: Text.StyledText
            color: UiStyle.layer9
            linkColor: UiStyle.notificationLinkColor
            font.family: UiStyle.fontFamily
            font.pixelSize: UiStyle.notificationTextSize
            // A longer line than the breaks were made for (several device names) makes the
            // text smaller rather than break where the message does not.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: UiStyle.notificationTextSize - 3
            Accessible.name: frame.messageRead
            onLinkActivated: frame.linkActivated(link)

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }

        Item {
            id: footer
            objectName: "footer"
            Layout.fillWidth: true
            Layout.topMargin: childrenRect.height > 0 ? 20 : 0
            Layout.preferredHeight: childrenRect.height
        }

        Item { Layout.fillHeight: true }
    }
}
