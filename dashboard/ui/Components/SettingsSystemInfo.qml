import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0

// The system information page: a box per section, collapsed to its header or expanded
// to its rows. The sections come from the system information collector.
ListView {
    id: list

    // Room below the last row, which would otherwise run into the pop-up's rounded bottom.
    readonly property int endMargin: 14

    spacing: 2
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    bottomMargin: endMargin
    model: systemInformationModel

    // An 8-pixel handle 7 pixels from the right, in the gutter the sections leave free.
    ScrollBar.vertical: ScrollBar {
        id: scrollBar
        objectName: "scrollBar"
        width: 15
        leftPadding: 0
        rightPadding: 7
        topPadding: 0
        bottomPadding: list.endMargin
        policy: list.contentHeight + list.bottomMargin > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        contentItem: Rectangle {
            implicitWidth: 8
            radius: 4
            color: scrollBar.pressed ? UiStyle.iconHoverColor
                                     : scrollBar.hovered ? UiStyle.hoverBackgroundRadioButton : UiStyle.backgroundRadioButton
        }
        background: Rectangle {
            x: scrollBar.leftPadding
            y: scrollBar.topPadding
            width: 8
            height: scrollBar.availableHeight
            radius: 4
            color: UiStyle.titleBarSettingBackgroundColor
        }
    }

    delegate: Rectangle {
        id: section

        readonly property int headerHeight: 26

        objectName: "section" + index
        width: list.width - 21
        height: headerHeight + (model.expanded ? rows.implicitHeight + 10 : 0)
        radius: 4
        color: UiStyle.titleBarSettingBackgroundColor
        clip: true
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: model.sectionTitle
        Accessible.description: "Click to " + (model.expanded ? "collapse" : "expand") + " section " + model.sectionTitle
        Accessible.onPressAction: systemInformationModel.toggleExpanded(index)

        Behavior on height {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }

        onActiveFocusChanged: {
            if (activeFocus)
                list.positionViewAtIndex(index, ListView.Contain)
        }

        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                systemInformationModel.toggleExpanded(index)
            }
        }

        Item {
            id: sectionHeader
            width: parent.width
            height: section.headerHeight

            Text {
                objectName: "sectionTitle"
                anchors.left: parent.left
                anchors.leftMargin: 11
                anchors.right: arrow.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: model.sectionTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: UiStyle.layer9
                font.family: UiStyle.fontFamily
                font.pixelSize: 10
            }

            Image {
                id: arrow
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                source: "qrc:/asset/right_arrow.png"
                sourceSize: Qt.size(14, 14)
                rotation: model.expanded ? -90 : 90

                Behavior on rotation {
                    NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: systemInformationModel.toggleExpanded(index)
            }
        }

        Column {
            id: rows
            objectName: "rows"
            anchors.top: sectionHeader.bottom
            width: parent.width
            spacing: 10
            visible: section.height > section.headerHeight

            Repeater {
                model: items
                delegate: Item {
                    width: rows.width
                    height: Math.max(itemTitle.implicitHeight, itemValue.implicitHeight)

                    Text {
                        id: itemTitle
                        x: 25
                        width: parent.width * 0.3
                        text: model.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: UiStyle.infoTitleColor
                        font.family: UiStyle.interFontFamily
                        font.pixelSize: 10
                    }

                    Text {
                        id: itemValue
                        objectName: "itemValue"
                        anchors.left: itemTitle.right
                        anchors.leftMargin: 62
                        anchors.right: parent.right
                        anchors.rightMargin: 25
                        text: model.value
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        color: UiStyle.layer9
                        font.family: UiStyle.interFontFamily
                        font.pixelSize: 10
                    }
                }
            }
        }

        FocusFrame {
            radius: parent.radius
            visible: section.activeFocus
        }
    }
}
