import QtQuick 2.15
import UiStyle 1.0

// The update toast in the window's top right corner: offers a new version, downloads and
// installs it, and tells how the last installation went. It shows itself when a check
// finds something to say while automatic checks are on; building it runs the automatic
// check of the start.
Rectangle {
    id: toast

    readonly property string updateState: appSettings.updateState
    readonly property bool success: updateState === "InstallSuccess"
    readonly property bool failed: updateState === "InstallFailed"
    // The action button's text, whether it takes the keyboard, its accessible texts.
    readonly property var action: ({
        "CheckForUpdate": { text: "Update Now", focus: true, name: "", description: "" },
        "Download": { text: "Update Now", focus: true, name: "Update now", description: "Click to update application to the latest version" },
        "Downloading": { text: "Downloading", focus: false, name: "", description: "" },
        "Install": { text: "Install now", focus: true, name: "Install now", description: "Click to update application to the latest version" },
        "InstallSuccess": { text: "OK", focus: true, name: "OK", description: "Click to close notification" },
        "InstallFailed": { text: "Update Failed", focus: false, name: "Update failed", description: "Click to close notification" }
    })[updateState] || { text: "", focus: false, name: "", description: "" }
    readonly property real progress: appSettings.swModel.progressModel.progress

    function dismiss() {
        toast.visible = false
        appSettings.updateState = "CheckForUpdate"
    }

    function act() {
        if (updateState === "Download")
            appSettings.downloadSwUpdates()
        else if (updateState === "Install")
            appSettings.installSwUpdates()
        else if (success || failed)
            dismiss()
    }

    width: 404
    height: 95
    visible: false
    radius: 4
    color: UiStyle.titleBarSettingBackgroundColor
    border.width: 1
    border.color: UiStyle.updateToastBorderColor

    Component.onCompleted: {
        if (appSettings.isAutoCheckUpdate())
            appSettings.checkForUpdate()
    }

    Connections {
        target: appSettings
        function onHasNewVersionChanged() {
            if (appSettings.isAutoCheckUpdate() && appSettings.updateState !== "CheckForUpdate")
                toast.visible = true
        }
        function onUpdateStateChanged() {
            if (appSettings.updateState === "CheckForUpdate")
                toast.visible = false
            else if (appSettings.updateState === "InstallSuccess")
                successTimer.restart()
        }
    }

    Timer {
        id: successTimer
        interval: 5000
        onTriggered: toast.dismiss()
    }

    Image {
        id: picture
        objectName: "picture"
        x: 14
        y: 8
        width: 43
        height: 43
        source: toast.success ? "qrc:/asset/completed.png" : "qrc:/asset/download.png"
        sourceSize: Qt.size(86, 86)
    }

    Column {
        id: texts
        anchors.left: picture.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 28
        y: 8
        spacing: 2

        Text {
            objectName: "title"
            text: toast.success ? "Installation Complete" : "Update Available"
            color: toast.success ? UiStyle.lowTextColor : UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Text {
            objectName: "message"
            width: parent.width
            text: toast.success ? "Your software has been updated to version " + appSettings.currentVersion + "."
                                : "New software version " + appSettings.swModel.newVersion + " is available for download."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }

    Rectangle {
        id: actionButton
        objectName: "actionButton"
        anchors.left: texts.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        width: 97
        height: 24
        radius: 4
        color: toast.failed ? UiStyle.updateFailedColor : UiStyle.componentBackgroundColor
        activeFocusOnTab: toast.action.focus

        Accessible.role: Accessible.Button
        Accessible.name: toast.action.name
        Accessible.description: toast.action.description
        Accessible.onPressAction: toast.act()

        Keys.onPressed: {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                toast.act()
            }
        }

        Text {
            objectName: "actionText"
            anchors.centerIn: parent
            text: toast.action.text
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 10
        }

        Rectangle {
            objectName: "downloadLine"
            x: 4
            anchors.bottom: parent.bottom
            height: 1
            width: toast.progress * (parent.width - 8)
            color: UiStyle.downloadLineColor
            visible: toast.updateState === "Downloading"
        }

        FocusFrame {
            radius: parent.radius
            visible: actionButton.activeFocus
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: toast.act()
        }
    }

    IconButton {
        objectName: "closeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 20
        height: 20
        iconSize: 10
        source: "qrc:/asset/close_icon.png"
        btnName: "Close"
        btnDescription: "Click to close update notification"
        visible: toast.updateState !== "Downloading" && !toast.success
        onClicked: {
            toast.visible = false
            if (toast.failed)
                appSettings.updateState = "CheckForUpdate"
        }
    }
}
