import QtQuick 2.15
import UiStyle 1.0

// The software version page: the running and the available version, the automatic
// check's switch, and the one control the update's state calls for. Building the page
// checks the server when automatic checks are on, and otherwise resets the state.
Item {
    id: page

    readonly property string updateState: appSettings.updateState
    // The available version is known from the first answer of a check on.
    property bool versionKnown: false

    Component.onCompleted: {
        if (appSettings.isAutoCheckUpdate())
            appSettings.checkForUpdate()
        else
            appSettings.updateState = "CheckForUpdate"
    }

    Connections {
        target: appSettings
        function onHasNewVersionChanged() {
            page.versionKnown = true
        }
    }

    Column {
        id: versions
        spacing: 8

        TextWithSoftwareInfo {
            objectName: "currentVersion"
            swTitle: "Current Version"
            swData: appSettings.currentVersion
        }
        TextWithSoftwareInfo {
            objectName: "lastChecked"
            swTitle: "Last Checked Date"
            swData: appSettings.swLastCheckDay
        }
        TextWithSoftwareInfo {
            objectName: "availableVersion"
            swTitle: "Available Version"
            // A check without a trustworthy answer does not claim the latest version.
            swData: !page.versionKnown ? "..."
                                       : appSettings.hasNewVersion ? appSettings.swModel.newVersion
                                                                   : appSettings.lastCheckFailed ? "Check failed" : "Latest Version"
            dataColor: !page.versionKnown ? UiStyle.layer9
                                          : appSettings.hasNewVersion ? UiStyle.newVersionColor
                                                                      : appSettings.lastCheckFailed ? UiStyle.highTextColor
                                                                                                    : UiStyle.latestVersionColor
        }
    }

    Text {
        id: settingsHeader
        anchors.top: versions.bottom
        anchors.topMargin: 20
        text: "SETTINGS"
        color: UiStyle.layer9
        font.family: UiStyle.fontFamily
        font.pixelSize: 8
        font.letterSpacing: 6
    }

    Row {
        anchors.top: settingsHeader.bottom
        anchors.topMargin: 20

        Text {
            width: 202
            anchors.verticalCenter: parent.verticalCenter
            text: "Automatic Check for Update"
            color: UiStyle.infoTitleColor
            font.family: UiStyle.interFontFamily
            font.pixelSize: 10
        }

        Item {
            id: autoCheck

            property bool on: appSettings.autoCheckUpdate

            function toggle() {
                on = !on
                appSettings.setAutoCheckUpdate(on)
            }

            objectName: "autoCheckSwitch"
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 14
            activeFocusOnTab: true

            Accessible.role: Accessible.CheckBox
            Accessible.checked: on
            Accessible.name: "Auto check update"
            Accessible.description: on ? "Click to disable auto check for update" : "Click to enable auto check for update"
            Accessible.onPressAction: toggle()

            Keys.onReturnPressed: toggle()
            Keys.onEnterPressed: toggle()

            Rectangle {
                anchors.centerIn: parent
                width: 28
                height: 16
                radius: height / 2
                color: "transparent"
                border.width: 1
                border.color: UiStyle.borderFocusColor
                visible: autoCheck.activeFocus
            }

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: autoCheck.on ? UiStyle.switchOnColor : UiStyle.titleBarSettingBackgroundColor

                Rectangle {
                    objectName: "knob"
                    width: 11
                    height: 11
                    radius: width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    x: autoCheck.on ? parent.width - width - 2 : 2
                    color: UiStyle.layer9
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: autoCheck.toggle()
            }
        }
    }

    Item {
        id: footer
        objectName: "updateFooter"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        width: parent.width
        height: 43

        OperationButton {
            id: checkButton
            objectName: "checkForUpdate"
            visible: page.updateState === "CheckForUpdate" || page.updateState === "InstallSuccess" || page.updateState === "InstallFailed"
            width: 185
            height: 43
            text: "CHECK FOR UPDATE"
            iconSize: 15
            setIcon: pressed ? "qrc:/asset/black_refresh_button.png"
                             : hovered ? "qrc:/asset/white_refresh_button.png" : "qrc:/asset/grey_refresh_button.png"
            btnDescription: "Click to CHECK FOR UPDATE"
            shadowed: true
            onClicked: appSettings.checkForUpdate()
        }

        OperationButton {
            objectName: "downloadLatest"
            visible: page.updateState === "Download"
            width: 271
            height: 43
            text: "DOWNLOAD LATEST VERSION (" + appSettings.swModel.newVersion + ")"
            setIcon: "qrc:/asset/download_button.svg"
            btnDescription: "Click to " + text
            shadowed: true
            onClicked: appSettings.downloadSwUpdates()
        }

        ProgressBarUpdateSoftware {
            objectName: "downloadProgress"
            visible: page.updateState === "Downloading"
            value: Math.floor(appSettings.swModel.progressModel.progress * 100)
            onStopState: appSettings.stopDownloadSw()
        }

        OperationButton {
            objectName: "updateNow"
            visible: page.updateState === "Install"
            width: 185
            height: 43
            text: "Update Now"
            shadowed: true
            onClicked: appSettings.installSwUpdates()
        }
    }
}
