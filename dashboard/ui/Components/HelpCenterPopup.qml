import QtQuick 2.15
import UiStyle 1.0

// "PELLIX HELP CENTER": the help entries and the social network buttons, the message
// for an entry whose program is missing and the one for a page no browser can open.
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
                onBrowserMissing: popup.showAddress(address)
            }
        }
    }

    SocialApps {
        objectName: "socialApps"
        x: 280
        y: 397 - popup.titleBarHeight
        model: socialModel
        windowBody: popup.windowBody
        onBrowserMissing: popup.showAddress(address)
    }

    function showAddress(address) {
        noBrowser.address = address
        noBrowser.open()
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

    PopupNotification {
        id: noBrowser
        objectName: "noBrowserPopup"
        parent: popup.parent
        x: ((parent ? parent.width : width) - width) / 2
        y: ((parent ? parent.height : height) - height) / 2
        titleName: "No Web Browser"
        description: "No web browser could be started to open this page. Copy its address into a browser:"
    }
}
