import QtQuick 2.15
import QtGraphicalEffects 1.15
import UiStyle 1.0

// The choice of cooling preset: quiet, balanced or custom, what the chosen one does,
// and ACTIVATE, which puts it on the machine. The shown mode follows currentMode only:
// a choice asks for it through modeSelected, so a mode the controller reports moves
// the buttons too.
AppPanel {
    id: preset

    enum FanMode {
        QuietMode = 0,
        BalanceMode = 1,
        CustomMode = 2
    }

    property int currentMode: CoolingPresetMode.FanMode.BalanceMode
    property int hardwareMode: CoolingPresetMode.FanMode.BalanceMode
    property bool hardwareStateChange: false
    property bool isSupportHwProfile: false
    property bool isIxenLE: false
    readonly property string contentMode: {
        if (currentMode === CoolingPresetMode.FanMode.QuietMode) {
            return isIxenLE ? "Vorlant's recommended mode for any task, game, or application."
                            : "Low fan curve mode ideal for light tasks that do not impact CPU/GPU temperatures."
        }
        if (currentMode === CoolingPresetMode.FanMode.BalanceMode)
            return "Vorlant's recommended mode for any task, game, or application."
        if (currentMode === CoolingPresetMode.FanMode.CustomMode)
            return "Custom mode which will enable you to customize and save fan curve profiles."
        return ""
    }
    readonly property bool canActivate: !hardwareStateChange
                                        && (!isSupportHwProfile || currentMode === CoolingPresetMode.FanMode.CustomMode
                                            || currentMode !== hardwareMode)
    readonly property var modeNames: ["Quiet Mode", "Balanced Mode", "Custom Mode"]

    signal modeSelected(int mode)
    signal applySetting()

    implicitHeight: 118

    // Selects a mode of the three; from the keyboard, its button takes the focus.
    function selectMode(mode, byKeyboard) {
        if (mode < 0 || mode >= modeNames.length || hardwareStateChange)
            return
        if (byKeyboard)
            radioButtons.itemAt(mode).forceActiveFocus(Qt.TabFocusReason)
        if (mode !== currentMode)
            preset.modeSelected(mode)
    }

    PanelTitle {
        id: title
        x: 16
        y: 16
        text: "COOLING PRESETS"
    }

    Row {
        id: radioRow
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.top: title.bottom
        anchors.topMargin: 20
        spacing: 32

        Repeater {
            id: radioButtons
            model: preset.modeNames
            delegate: Item {
                id: radio

                readonly property bool selected: index === preset.currentMode

                objectName: "radio" + index
                width: radioContent.implicitWidth
                height: 24
                enabled: !preset.hardwareStateChange
                opacity: enabled ? 1.0 : 0.5
                activeFocusOnTab: enabled

                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData
                Accessible.checked: selected
                Accessible.onPressAction: preset.selectMode(index, false)

                Keys.onLeftPressed: preset.selectMode(index - 1, true)
                Keys.onRightPressed: preset.selectMode(index + 1, true)
                Keys.onReturnPressed: preset.selectMode(index, true)
                Keys.onEnterPressed: preset.selectMode(index, true)

                Row {
                    id: radioContent
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        radius: 6
                        color: radioArea.containsMouse ? UiStyle.hoverBackgroundRadioButton
                                                       : UiStyle.backgroundRadioButton

                        Rectangle {
                            objectName: "dot"
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            color: UiStyle.layer9
                            visible: radio.selected
                        }
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData
                        color: radio.selected ? UiStyle.layer9 : UiStyle.captionTextColor
                        font.family: UiStyle.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                }

                FocusFrame {
                    anchors.margins: -3
                    radius: 2
                    visible: radio.activeFocus
                }

                MouseArea {
                    id: radioArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: preset.selectMode(index, false)
                }
            }
        }
    }

    Text {
        objectName: "description"
        anchors.left: radioRow.left
        anchors.right: activate.left
        anchors.rightMargin: 16
        anchors.top: radioRow.bottom
        anchors.topMargin: 14
        text: preset.contentMode
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: UiStyle.captionTextColor
        font.family: UiStyle.fontFamily
        font.pixelSize: 13
    }

    DropShadow {
        anchors.fill: activate
        source: activate
        horizontalOffset: 0
        verticalOffset: 2
        radius: 8
        samples: 17
        color: "#80000000"
    }

    Rectangle {
        id: activate
        objectName: "activate"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: radioRow.verticalCenter
        width: 90
        height: 28
        radius: 16
        enabled: preset.canActivate
        activeFocusOnTab: enabled
        color: !enabled ? UiStyle.hoveredBackgroundButton
                        : activateArea.pressed ? UiStyle.pressedBackgroundButton
                                               : activateArea.containsMouse ? UiStyle.applyButtonHoveredColor
                                                                            : UiStyle.applyButtonColor

        Accessible.role: Accessible.Button
        Accessible.name: "ACTIVATE"
        Accessible.onPressAction: preset.applySetting()

        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                preset.applySetting()
            }
        }

        Text {
            anchors.centerIn: parent
            text: "ACTIVATE"
            color: activate.enabled ? UiStyle.notificationButtonTextColor : UiStyle.obscureTextColor
            font.family: UiStyle.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 1.5
        }

        FocusFrame {
            anchors.margins: -3
            radius: 18
            visible: activate.activeFocus
        }
    }

    // Outside the button, so that a disabled button still tells why when pointed at.
    MouseArea {
        id: activateArea
        anchors.fill: activate
        hoverEnabled: true
        cursorShape: activate.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (activate.enabled)
                preset.applySetting()
        }

        ToolTipContent {
            objectName: "activeToolTip"
            visible: activateArea.containsMouse && !activate.enabled
            text: "Profile currently active"
        }
    }
}
