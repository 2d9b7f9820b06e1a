import QtQuick 2.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0
import "Components"
import "Components/DashboardTexts.js" as DashboardTexts

// The dashboard's main window: frameless with a title bar of its own, hidden at start
// and shown by the start message, the tray icon or the hot key. Closing it hides it;
// the program keeps running in the tray until "Exit". Without a tray the first close
// says first how the window comes back.
Window {
    id: root

    property bool isHidden: !visible
    readonly property int defaultWidth: 1050
    readonly property int defaultHeight: 708
    readonly property int borderWidth: 1
    readonly property int windowRadius: 6
    // A window minimised from maximised comes back maximised.
    property bool restoreMaximized: false

    title: "Pellix Dashboard"
    width: defaultWidth
    height: defaultHeight
    visible: false
    color: "transparent"
    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint

    function showWindow() {
        if (root.visible)
            return
        root.show()
        root.raise()
        root.requestActivate()
        body.forceActiveFocus()
    }

    function closeWindow() {
        if (trayNotice.due)
            noTrayNotice.open()
        else
            root.hide()
    }

    function toggleWindow() {
        if (root.visible)
            root.hide()
        else
            root.showWindow()
    }

    onClosing: {
        close.accepted = false
        root.closeWindow()
    }

    onVisibilityChanged: {
        if (visibility === Window.Windowed && restoreMaximized) {
            restoreMaximized = false
            root.showMaximized()
        }
    }

    Connections {
        target: hotKeyHandler
        function onHotKeyPressed() {
            root.toggleWindow()
        }
    }

    Connections {
        target: eventManager
        function onMessageReceived(message) {
            if (message === "quiet")
                root.hide()
            else
                root.showWindow()
        }
    }

    // A notification window just opened: the keyboard goes to the open pop-up, or back
    // to the window's body.
    Connections {
        target: notificationManager
        function onShowNotification() {
            const popups = [settingsPopup, helpPopup, effectPopup, colorPopup]
            const open = popups.find(popup => popup.opened)
            if (open)
                open.onNotificationShow()
            else
                body.forceActiveFocus()
        }
    }

    Platform.SystemTrayIcon {
        // Desktops without a tray still get the window through the hot key and a new start.
        visible: available
        tooltip: "Pellix Dashboard"
        icon.source: "qrc:/asset/logoicon/Vorlant_ZEPH_Icon_64x64.ico"
        onActivated: {
            if (reason === Platform.SystemTrayIcon.Trigger || reason === Platform.SystemTrayIcon.DoubleClick)
                root.showWindow()
        }
        menu: Platform.Menu {
            Platform.MenuItem {
                text: "Exit"
                onTriggered: Qt.quit()
            }
        }
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: root.visibility === Window.Maximized ? 0 : root.windowRadius
        color: UiStyle.windowBackgroundColor
        border.width: root.borderWidth
        border.color: UiStyle.windowBorderColor

        TitleBar {
            id: titleBar
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: root.borderWidth
            radius: frame.radius
            onSettingsRequested: settingsPopup.open()
            onHelpRequested: helpPopup.open()
            onMinimizeRequested: {
                root.restoreMaximized = root.visibility === Window.Maximized
                root.showMinimized()
            }
            onCloseRequested: {
                appSettings.save()
                root.closeWindow()
            }
        }

        // The pages fill the rest of the window below the title bar.
        FocusScope {
            id: body
            objectName: "body"
            anchors.top: titleBar.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: root.borderWidth
            focus: true

            Loader {
                id: dashboardLoader
                objectName: "dashboardLoader"
                anchors.fill: parent
                anchors.topMargin: 60
                anchors.leftMargin: 32 - root.borderWidth
                anchors.rightMargin: 32 - root.borderWidth
                anchors.bottomMargin: 32 - root.borderWidth
                active: titleBar.currentTab === 0
                sourceComponent: DashboardView {
                    onOpenRGBEffectSelector: effectPopup.open()
                    onOpenRGBColorSelector: colorPopup.open()
                }
            }

            Loader {
                id: coolingLoader
                objectName: "coolingLoader"
                anchors.fill: parent
                anchors.margins: 32 - root.borderWidth
                active: titleBar.currentTab === 1
                sourceComponent: CoolingSettingsView {
                    fct: Zeph.fanCurveTool
                    isSupportHwProfile: Zeph.isSupportHwProfile
                    onCoolingModeChanged: toast.show(DashboardTexts.modeToastText(tab, success,
                                                                                  Zeph.fanCurveTool.currentProfile))
                }
            }

            CurrentActiveProfile {
                objectName: "currentActiveProfile"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: 32 - root.borderWidth
                anchors.bottomMargin: 41 - root.borderWidth
                visible: dashboardLoader.active && Zeph.isFanCurve
            }
        }

        Toast {
            id: toast
            objectName: "toast"
            anchors.centerIn: titleBar
        }

        UpdateNotification {
            objectName: "updateNotification"
            anchors.top: parent.top
            anchors.topMargin: 61
            anchors.right: parent.right
            anchors.rightMargin: 13
        }
    }

    SettingsPopup {
        id: settingsPopup
        objectName: "settingsPopup"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
    }

    HelpCenterPopup {
        id: helpPopup
        objectName: "helpPopup"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        windowBody: body
    }

    SelectRGBEffectsPopup {
        id: effectPopup
        objectName: "effectPopup"
        lightingModel: Zeph.lightingModel
        x: (root.width - width) / 2
        y: (root.height - height) / 2
    }

    SelectRGBColorPopup {
        id: colorPopup
        objectName: "colorPopup"
        lightingModel: Zeph.lightingModel
        x: (root.width - width) / 2
        y: (root.height - height) / 2
    }

    // Once given, closing hides the window at once.
    PopupNotification {
        id: noTrayNotice
        objectName: "noTrayNotice"
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        titleName: "Pellix Dashboard Keeps Running"
        description: "This desktop has no system tray. To bring the window back, press Ctrl+Alt+C or start Pellix Dashboard again."
        onClosed: {
            trayNotice.markGiven()
            root.hide()
        }
    }
}
