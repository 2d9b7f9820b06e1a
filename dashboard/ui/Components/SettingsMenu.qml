import QtQuick 2.15
import UiStyle 1.0

// The settings pop-up's menu: one row per page, the current one bright and marked by a
// white bar at its left edge. A click, Enter, Return or Space makes a row current.
Item {
    id: menu

    readonly property var pages: [
        { text: "GENERAL", header: "SYSTEM INFORMATION", page: "SettingsSystemInfo.qml" },
        { text: "SOFTWARE UPDATE", header: "SOFTWARE VERSION", page: "SettingsSoftwareVersion.qml" }
    ]
    property int currentIndex: 0
    // The current row's page and header.
    readonly property url url: pages[currentIndex].page
    readonly property string label: pages[currentIndex].header

    readonly property int rowHeight: 25
    readonly property int rowSpacing: 10

    Rectangle {
        objectName: "currentBar"
        width: 2
        height: menu.rowHeight
        y: menu.currentIndex * (menu.rowHeight + menu.rowSpacing)
        color: UiStyle.layer9

        Behavior on y {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }

    Column {
        width: parent.width
        spacing: menu.rowSpacing

        Repeater {
            model: menu.pages
            delegate: Item {
                id: row

                objectName: "menuRow" + index
                width: menu.width
                height: menu.rowHeight
                activeFocusOnTab: true

                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.text
                Accessible.description: "Click to open " + modelData.text
                Accessible.onPressAction: menu.currentIndex = index

                Keys.onPressed: {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true
                        menu.currentIndex = index
                    }
                }

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    color: UiStyle.layer9
                    opacity: index === menu.currentIndex ? 1.0 : 0.6
                    font.family: UiStyle.fontFamily
                    font.pixelSize: 8
                    font.weight: Font.DemiBold
                    font.letterSpacing: 5
                }

                FocusFrame {
                    visible: row.activeFocus
                }

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: menu.currentIndex = index
                }
            }
        }
    }
}
