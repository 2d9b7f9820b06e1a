import QtQuick 2.15
import UiStyle 1.0

// An entry of the help center: icon, title and description, and the external-link
// mark. A click, Enter or Return opens it: a web link in the browser, which may be
// missing, anything else through the help center manager, which may find its program
// missing.
Item {
    id: item

    property url iconSource
    property string title
    property string description
    property string url
    property string accessibleText
    // The window's body, which takes the keyboard when the entry opens.
    property Item windowBody

    signal openUnavailablePopup()
    signal browserMissing(string address)

    function open() {
        if (windowBody)
            windowBody.forceActiveFocus()
        if (url.length === 0)
            return
        if (url.startsWith("http://") || url.startsWith("https://")) {
            if (!helpCenterManager.openLink(url))
                item.browserMissing(url)
        } else if (!helpCenterManager.openShortCut(url)) {
            item.openUnavailablePopup()
        }
    }

    width: 279.5
    height: 42
    activeFocusOnTab: true

    Accessible.role: Accessible.Link
    Accessible.name: title
    Accessible.description: accessibleText
    Accessible.onPressAction: item.open()

    Keys.onReturnPressed: item.open()
    Keys.onEnterPressed: item.open()

    Image {
        id: icon
        width: 38
        height: 38
        visible: item.iconSource.toString().length > 0
        source: item.iconSource
        sourceSize: Qt.size(76, 76)
    }

    Column {
        anchors.left: icon.visible ? icon.right : parent.left
        anchors.leftMargin: icon.visible ? 12 : 0
        anchors.right: linkMark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "title"
            width: parent.width
            text: item.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 1
        }

        Text {
            objectName: "description"
            width: parent.width
            visible: text.length > 0
            text: item.description
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 8
            font.weight: Font.Medium
            font.letterSpacing: 0.8
        }
    }

    Item {
        id: linkMark
        anchors.top: parent.top
        anchors.right: parent.right
        width: 10
        height: 10

        Image {
            anchors.fill: parent
            source: "qrc:/asset/Vector_26.svg"
            sourceSize: Qt.size(20, 20)
        }
        Image {
            anchors.fill: parent
            source: "qrc:/asset/Vector_25.svg"
            sourceSize: Qt.size(20, 20)
        }
    }

    FocusFrame {
        anchors.margins: -4
        radius: 2
        visible: item.activeFocus
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: item.open()
    }
}
