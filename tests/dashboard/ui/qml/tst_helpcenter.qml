import QtQuick 2.15
import QtTest 1.15
import "qrc:/Components"

// The help center pop-up on the real help center model and manager: its entries and
// social buttons, an entry whose program is not installed, which says so, and links on a
// desktop without a web browser, which offer their address to copy.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 1050
    height: 708

    Item {
        id: windowBody
        objectName: "windowBody"
        focus: true
    }

    TestCase {
        name: "HelpCenter"
        when: windowShown

        // Where the test pastes what the copy put on the clipboard.
        TextInput {
            id: pasted
        }

        Component {
            id: popupComponent
            HelpCenterPopup {
                x: (stage.width - width) / 2
                y: (stage.height - height) / 2
                windowBody: windowBody
            }
        }

        function openPopup() {
            const popup = createTemporaryObject(popupComponent, stage)
            popup.open()
            tryCompare(popup, "opened", true)
            return popup
        }

        function test_entriesAndSocialButtons() {
            const popup = openPopup()
            const titles = []
            for (let i = 0; i < helpCenterModel.rowCount(); ++i) {
                const entry = findChild(popup.contentItem, "helpEntry" + i)
                titles.push(findChild(entry, "title").text)
                compare(entry.Accessible.name, findChild(entry, "title").text)
            }
            compare(titles, ["QUICK START GUIDE", "CONTACT VORLANT", "VORLANT AI SOFTWARE STACK", "DRIVERS AND BIOS",
                             "VORLANT DIAGNOSTIC"])
            // Two columns, left to right, then down.
            const first = findChild(popup.contentItem, "helpEntry0")
            const second = findChild(popup.contentItem, "helpEntry1")
            const third = findChild(popup.contentItem, "helpEntry2")
            compare(second.y, first.y)
            compare(second.x, first.x + 279.5 + 95.5)
            compare(third.x, first.x)
            compare(third.y, first.y + 42 + 62)
            const names = []
            for (let i = 0; i < 6; ++i)
                names.push(findChild(popup.contentItem, "social" + i).Accessible.name)
            compare(names.length, 6)
            verify(names.every(name => name.length > 0))
        }

        // The diagnostics program is not installed here: its entry opens the message.
        function test_missingProgramSaysSo() {
            const popup = openPopup()
            const entry = findChild(popup.contentItem, "helpEntry4")
            entry.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const message = findChild(popup.contentItem, "unavailablePopup")
            tryCompare(message, "opened", true)
            compare(message.titleName, "App Unavailable")
            compare(findChild(message.contentItem, "description").text,
                    "Vorlant Diagnostics cannot be located. It may have been moved, renamed, or uninstalled.")
            verify(!findChild(message.contentItem, "addressBox").visible)
            verify(!findChild(message.contentItem, "copyButton").visible)
            mouseClick(findChild(message.contentItem, "okButton"))
            tryCompare(message, "visible", false)
        }
    
        function test_linkWithoutBrowserOffersItsAddress_data() {
            return [
                {tag: "help entry by click", item: "helpEntry1", key: false,
                 address: "https://www.vorlant.com/support/contact"},
                {tag: "help entry by key", item: "helpEntry3", key: true,
                 address: "https://www.vorlant.com/support/downloads"},
                {tag: "social button", item: "social0", key: false, address: socialModel.data(socialModel.index(0, 0), 258)}
            ]
        }

        function test_linkWithoutBrowserOffersItsAddress(data) {
            const popup = openPopup()
            const link = findChild(popup.contentItem, data.item)
            if (data.key) {
                link.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(link)
            }
            const message = findChild(popup.contentItem, "noBrowserPopup")
            tryCompare(message, "opened", true)
            compare(message.titleName, "No Web Browser")
            verify(data.address.startsWith("https://"))
            compare(findChild(message.contentItem, "address").text, data.address)
            verify(findChild(message.contentItem, "addressBox").visible)

            pasted.text = ""
            mouseClick(findChild(message.contentItem, "copyButton"))
            pasted.paste()
            compare(pasted.text, data.address)

            // The OK button stays below the address.
            const box = findChild(message.contentItem, "addressBox")
            const ok = findChild(message.contentItem, "okButton")
            verify(ok.y >= box.y + box.height)
            verify(ok.y + ok.height <= message.height)
            mouseClick(ok)
            tryCompare(message, "visible", false)
        }
    }
}
