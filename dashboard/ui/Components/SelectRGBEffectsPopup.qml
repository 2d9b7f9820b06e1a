import QtQuick 2.15
import QtQuick.Controls 2.15
import UiStyle 1.0
import "RgbEffects.js" as RgbEffects

// The effect selector: a tile per effect; choosing one writes it to the model and
// closes. The close button, Escape and a press outside close it without a change, and
// so does the lighting controller going away.
Popup {
    id: popup

    property QtObject lightingModel
    readonly property bool detected: lightingModel !== null && lightingModel.detected === true

    // A notification window has opened: the keyboard comes back into the pop-up.
    function onNotificationShow() {
        body.forceActiveFocus()
    }

    function selectEffect(name) {
        titleBar.forceActiveFocus()
        if (detected)
            lightingModel.rgbEffect = name
        close()
    }

    width: 650
    height: 462
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: body.forceActiveFocus()

    Connections {
        target: popup.lightingModel
        function onDetectionStatusChanged() {
            if (!popup.lightingModel.detected)
                popup.close()
        }
    }

    Overlay.modal: Rectangle {
        color: UiStyle.popupDimColor
        opacity: 0.8
        radius: 6
    }

    background: Rectangle {
        radius: 7
        color: UiStyle.windowBackgroundColor
    }

    contentItem: Item {
        TitleBarSettings {
            id: titleBar
            width: parent.width
            height: 39
            radius: 7
            title: "SELECT RGB EFFECT"
            onClosed: popup.close()
        }

        Item {
            id: body
            objectName: "effectsBody"
            anchors.top: titleBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            MouseArea {
                anchors.fill: parent
                onClicked: body.forceActiveFocus(Qt.MouseFocusReason)
            }

            Grid {
                id: grid
                anchors.fill: parent
                anchors.topMargin: 38
                anchors.leftMargin: 26
                anchors.rightMargin: 26
                anchors.bottomMargin: 50.23
                columns: 3

                Repeater {
                    model: RgbEffects.effects

                    delegate: Item {
                        width: grid.width / 3
                        height: grid.height / 2

                        Rectangle {
                            id: tile
                            objectName: "effectTile" + index
                            readonly property string effectName: modelData.name
                            anchors.centerIn: parent
                            width: 191.91
                            height: 163.38
                            radius: 6
                            color: UiStyle.componentBackgroundColor
                            activeFocusOnTab: true

                            Accessible.role: Accessible.Button
                            Accessible.name: effectName
                            Accessible.description: "Click to select " + effectName + " effect"
                            Accessible.onPressAction: popup.selectEffect(effectName)

                            Keys.onPressed: {
                                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                                    event.accepted = true
                                    popup.selectEffect(tile.effectName)
                                }
                            }

                            Image {
                                id: picture
                                objectName: "effectPicture"
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: 24.64
                                width: 163.38
                                height: 82.99
                                source: modelData.picture
                                sourceSize: Qt.size(328, 166)
                                fillMode: Image.PreserveAspectFit
                                smooth: true

                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: popup.selectEffect(tile.effectName)
                                }
                            }

                            Text {
                                x: 14.26
                                anchors.top: picture.bottom
                                anchors.topMargin: 12.97
                                width: parent.width - 2 * x
                                text: tile.effectName.toUpperCase()
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: UiStyle.obscureTextColor
                                font.family: UiStyle.fontFamily
                                font.pixelSize: 11
                                font.letterSpacing: 2
                            }

                            FocusFrame {
                                radius: parent.radius
                                visible: tile.activeFocus
                            }
                        }
                    }
                }
            }
        }
    }
}
