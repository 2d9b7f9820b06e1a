import QtQuick 2.15
import UiStyle 1.0

// "PELLIX HELP CENTER": the help entries and the social network buttons, and the message
// for an entry whose program is missing.
DashboardPopup {
    id: popup

    // The window's body, which takes the keyboard when an entry opens.
    property Item windowBody

    // A notification window has opened: the keyboard comes back into the pop-up.
    function onNotificationShow() {
        titleBar.forceActiveFocus()
    }

    title: "PELLIX HELP CENTER"
    width: 772
    height: 500

    onOpened: titleBar.forceActiveFocus()

    Grid {
        objectName: "helpEntries"
        x: 56
        y: 85 - popup.titleBarHeight
        width: 653.5
        height: 264
        columns: 2
        columnSpacing: 95.5
        rowSpacing: 62

        Repeater {
            model: helpCenterModel
            delegate: HelpCenterItem {
                objectName: "helpEntry" + index
                iconSource: model.icon
                title: model.title
                description: model.description
                url: model.link
                accessibleText: model.accessibleRole
                windowBody: popup.windowBody
                onOpenUnavailablePopup: unavailable.open()
            }
        }
    }

    SocialApps {
        objectName: "socialApps"
        x: 280
        y: 397 - popup.titleBarHeight
        model: socialModel
        windowBody: popup.windowBody
    }

    PopupNotification {
        id: unavailable
        objectName: "unavailablePopup"
        parent: popup.parent
        x: ((parent ? parent.width : width) - width) / 2
        y: ((parent ? parent.height : height) - height) / 2
        titleName: "App Unavailable"
        description: "Vorlant Diagnostics cannot be located. It may have been moved, renamed, or uninstalled."
    }
}
