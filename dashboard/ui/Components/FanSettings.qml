import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0
import "DashboardTexts.js" as DashboardTexts

// Custom mode's fan settings: which fan to edit, which custom profile, RESET, the
// machine's picture with its fans named, and the selected fan's curve.
AppPanel {
    id: settings

    // The fan curve tool.
    property var fct

    // Where each fan's name sits on the machine's picture (top, left), in label order.
    readonly property var labelPlaces: fct.isIxenLowEnd ? [[65, 15], [75, 60], [5, 40]]
                                                        : [[0, 20], [5, 80], [65, 15], [75, 60], [130, 60]]

    PanelTitle {
        id: title
        x: 16
        y: 16
        text: "FAN SETTINGS"
    }

    Row {
        id: fanButtons
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.top: title.bottom
        anchors.topMargin: 14
        spacing: 8

        Repeater {
            model: settings.fct.fanCollections
            delegate: ButtonWithIcon {
                id: fanButton

                readonly property bool selected: model.fanIndex === settings.fct.selectedDeviceIndex

                objectName: "fanButton" + index
                width: 68
                height: 24
                radius: 16
                text: model.name
                textColor: UiStyle.fanLabelColor
                textSize: 11
                textWeight: Font.ExtraBold
                textLetterSpacing: 1.5
                btnDescription: "Edit the fan curve of " + model.name
                color: selected || hovered ? UiStyle.hoveredBackgroundButton : UiStyle.backgroundButton
                onClicked: settings.fct.selectedDeviceIndex = model.fanIndex
                onPressButton: settings.fct.selectedDeviceIndex = model.fanIndex

                ToolTipContent {
                    visible: fanButton.hovered && model.name === "SYS FAN"
                    text: "Controls the two top fans based on CPU temperature."
                }
            }
        }
    }

    ButtonWithIcon {
        id: reset
        objectName: "reset"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: fanButtons.verticalCenter
        width: 74
        height: 24
        radius: 12
        text: "RESET"
        textSize: 9
        color: hovered ? UiStyle.hoveredBackgroundButton : UiStyle.backgroundButton
        btnDescription: "Restore the default fan settings of the selected profile"
        onClicked: settings.fct.resetProfile()
        onPressButton: settings.fct.resetProfile()

        ToolTipContent {
            visible: reset.hovered
            text: "The fan settings for your selected profile will be restored to their default values."
        }
    }

    ComboBox {
        id: profileBox
        objectName: "profileBox"
        anchors.right: reset.left
        anchors.rightMargin: 8
        anchors.verticalCenter: fanButtons.verticalCenter
        width: 90
        height: 24
        model: settings.fct.profiles
        currentIndex: settings.fct.currentProfileIndex
        displayText: DashboardTexts.profileLabel(currentText)
        font.family: UiStyle.fontFamily
        font.pixelSize: 9
        font.letterSpacing: 1.5

        Accessible.name: "Custom profile"

        // The profile shown is the one edited: its file name, not the label, goes to the tool.
        function editShownProfile() {
            if (currentIndex >= 0 && currentIndex < settings.fct.profiles.length)
                settings.fct.currentProfile = settings.fct.profiles[currentIndex]
        }

        onCurrentIndexChanged: editShownProfile()
        Component.onCompleted: editShownProfile()

        background: Rectangle {
            radius: 2
            color: profileBox.hovered || profileBox.popup.visible ? UiStyle.hoveredBackgroundButton
                                                                   : UiStyle.backgroundButton

            FocusFrame {
                radius: parent.radius
                visible: profileBox.visualFocus
            }
        }

        contentItem: Text {
            leftPadding: 8
            rightPadding: profileBox.indicator.width + 4
            text: profileBox.displayText
            font: profileBox.font
            color: UiStyle.layer9
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        indicator: Image {
            x: profileBox.width - width - 6
            y: (profileBox.height - height) / 2
            width: 10
            height: 10
            source: profileBox.popup.visible ? "qrc:/asset/HideIcon.svg" : "qrc:/asset/DropDownIcon.svg"
            sourceSize: Qt.size(20, 20)
        }

        delegate: ItemDelegate {
            width: profileBox.width
            height: 30
            highlighted: profileBox.highlightedIndex === index

            contentItem: Text {
                text: DashboardTexts.profileLabel(modelData)
                font: profileBox.font
                color: UiStyle.layer9
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            background: Rectangle {
                color: UiStyle.titleBarSettingBackgroundColor
                border.width: parent.highlighted ? 1 : 0
                border.color: UiStyle.borderFocusColor
            }
        }

        popup: Popup {
            y: profileBox.height
            width: profileBox.width
            height: Math.min(contentItem.implicitHeight, 100)
            padding: 0

            enter: Transition {
                NumberAnimation { property: "height"; from: 0; to: Math.min(profileList.implicitHeight, 100); duration: 200 }
            }
            exit: Transition {
                NumberAnimation { property: "height"; to: 0; duration: 200 }
            }

            contentItem: ListView {
                id: profileList
                clip: true
                implicitHeight: contentHeight
                model: profileBox.popup.visible ? profileBox.delegateModel : null
                currentIndex: profileBox.highlightedIndex
                ScrollIndicator.vertical: ScrollIndicator {}
            }

            background: Rectangle {
                color: UiStyle.titleBarSettingBackgroundColor
            }
        }
    }

    Rectangle {
        id: picture
        objectName: "machinePicture"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.top: fanButtons.bottom
        anchors.topMargin: 20
        width: 156
        height: 196
        radius: 4
        color: UiStyle.buttonBackgroundColor

        Image {
            objectName: "machineImage"
            anchors.fill: parent
            source: settings.fct.isIxenLowEnd ? "qrc:/asset/FansImage.png" : "qrc:/asset/Zeph_Image.png"
            fillMode: Image.PreserveAspectFit
            smooth: true
        }

        Repeater {
            // fanLabels() is read again when the machine kind changes.
            model: settings.fct.isIxenLowEnd, settings.fct.fanLabels()
            delegate: Text {
                objectName: "fanLabel" + index
                y: settings.labelPlaces[index][0]
                x: settings.labelPlaces[index][1]
                text: modelData
                textFormat: Text.PlainText
                color: UiStyle.fanLabelColor
                font.family: UiStyle.fontFamily
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                font.letterSpacing: 2
            }
        }
    }

    FanCurveEditorPanel {
        objectName: "curveEditor"
        anchors.left: picture.right
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.top: picture.top
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        fct: settings.fct
    }
}
