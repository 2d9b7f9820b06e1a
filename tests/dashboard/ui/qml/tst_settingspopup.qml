import QtQuick 2.15
import QtTest 1.15
import "qrc:/Components"

// The settings pop-up on the real settings store and system information model: the menu
// and its pages, the sections of the system information page, and the software version
// page's rows, switch and the one control of each update state. Automatic checks are
// off, so that no page asks a server.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 1050
    height: 708

    TestCase {
        name: "SettingsPopup"
        when: windowShown

        SignalSpy {
            id: checkFinished
            target: appSettings
            signalName: "checkSwUpdateFinished"
        }

        Component {
            id: popupComponent
            SettingsPopup {
                x: (stage.width - width) / 2
                y: (stage.height - height) / 2
            }
        }

        readonly property var sections: [
            { title: "Operating System", items: [["Name", "Debian GNU/Linux 12"], ["Version", "12.8"]] },
            { title: "Processor", items: [["Name", "Virtual CPU @ 3.6 GHz"], ["Cores", "8"], ["Threads", "16"]] },
            { title: "Memory", items: [["Installed", "32 GB"]] },
        ]

        function openPopup() {
            const popup = createTemporaryObject(popupComponent, stage)
            popup.open()
            tryCompare(popup, "opened", true)
            return popup
        }

        function page(popup) {
            return findChild(popup.contentItem, "pageLoader").item
        }

        function selectMenu(popup, row) {
            mouseClick(findChild(popup.contentItem, "menuRow" + row))
            tryVerify(() => page(popup) !== null)
        }

        function init() {
            appSettings.setAutoCheckUpdate(false)
            appSettings.updateState = "CheckForUpdate"
            feeder.systemSections(sections)
        }

        function test_menuSwitchesPages() {
            const popup = openPopup()
            const header = findChild(popup.contentItem, "pageHeader")
            compare(header.text, "SYSTEM INFORMATION")
            verify(page(popup).itemAtIndex(0))

            selectMenu(popup, 1)
            compare(header.text, "SOFTWARE VERSION")
            verify(findChild(page(popup), "currentVersion"))

            const general = findChild(popup.contentItem, "menuRow0")
            general.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(header.text, "SYSTEM INFORMATION")
            compare(general.Accessible.description, "Click to open GENERAL")
        }

        // New system information rebuilds the page that is shown.
        function test_newSectionsRebuildThePage() {
            const popup = openPopup()
            const before = page(popup)
            feeder.systemSections([{ title: "Graphics", items: [["Name", "Virtual GPU"]] }])
            systemInformationModel.onFetchEnoughData()
            tryVerify(() => page(popup) !== null && page(popup) !== before)
            compare(findChild(page(popup).itemAtIndex(0), "sectionTitle").text, "Graphics")
        }

        function test_sectionsToggle() {
            const popup = openPopup()
            const list = page(popup)
            tryVerify(() => list.itemAtIndex(1) !== null)
            const section = list.itemAtIndex(1)
            compare(section.height, 26)
            verify(!findChild(section, "rows").visible)

            mouseClick(section, 40, 13)
            tryCompare(section, "height", 26 + findChild(section, "rows").implicitHeight + 10)
            verify(findChild(section, "rows").visible)
            compare(section.Accessible.description, "Click to collapse section Processor")

            section.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(section, "height", 26)
            compare(section.Accessible.description, "Click to expand section Processor")
            compare(section.width, list.width - 21)
        }

        // The scroll bar shows only when the sections do not fit.
        function test_scrollBarOnlyWhenNeeded() {
            const popup = openPopup()
            const scrollBar = findChild(page(popup), "scrollBar")
            verify(!scrollBar.visible)
            const many = []
            for (let i = 0; i < 8; ++i)
                many.push({ title: "Drive " + i, items: [["Model", "Disk " + i], ["Size", "1 TB"], ["Free", "400 GB"]] })
            feeder.systemSections(many)
            systemInformationModel.onFetchEnoughData()
            tryVerify(() => page(popup) !== null && page(popup).count === 8)
            const list = page(popup)
            for (let i = 0; i < 8; ++i)
                systemInformationModel.toggleExpanded(i)
            tryVerify(() => list.contentHeight > list.height)
            tryCompare(findChild(list, "scrollBar"), "visible", true)
        }

        // With every section open, the scroll bar's handle is there to grab, 8 wide and 7
        // from the right, and the list scrolled to its end shows the last row whole, clear
        // of the pop-up's rounded bottom.
        function test_scrollBarReachesTheLastRow() {
            const popup = openPopup()
            const many = []
            for (let i = 0; i < 8; ++i)
                many.push({ title: "Drive " + i, items: [["Model", "Disk " + i], ["Size", "1 TB"], ["Free", "400 GB"]] })
            feeder.systemSections(many)
            systemInformationModel.onFetchEnoughData()
            tryVerify(() => page(popup) !== null && page(popup).count === 8)
            const list = page(popup)
            for (let i = 0; i < 8; ++i)
                systemInformationModel.toggleExpanded(i)
            const open = 26 + findChild(list.itemAtIndex(0), "rows").implicitHeight + 10
            tryVerify(() => list.contentHeight >= 8 * open + 7 * list.spacing)

            const scrollBar = findChild(list, "scrollBar")
            const handle = scrollBar.contentItem
            tryCompare(scrollBar, "visible", true)
            verify(handle.visible)
            compare(handle.width, 8)
            verify(handle.height > 10)
            const handleRight = handle.mapToItem(list, handle.width, 0).x
            compare(handleRight, list.width - 7)
            verify(handle.mapToItem(list, 0, 0).x >= list.itemAtIndex(0).width, "the handle lies beside the sections")

            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, list.height)
            tryVerify(() => list.atYEnd)
            const last = list.itemAtIndex(7)
            const rows = findChild(last, "rows")
            const lastRowBottom = rows.mapToItem(popup.contentItem, 0, rows.height).y
            const radius = popup.background.radius
            verify(lastRowBottom <= popup.height - radius, "the last row ends at " + lastRowBottom + " of " + popup.height)
            verify(last.mapToItem(popup.contentItem, 0, last.height).y <= popup.height - radius, "the last box ends clear of the corner")
        }

        // The footer's one control for each update state, and what it calls.
        function test_footerByState_data() {
            return [
                { tag: "CheckForUpdate", control: "checkForUpdate" },
                { tag: "Download", control: "downloadLatest" },
                { tag: "Downloading", control: "downloadProgress" },
                { tag: "Install", control: "updateNow" },
                { tag: "InstallSuccess", control: "checkForUpdate" },
                { tag: "InstallFailed", control: "checkForUpdate" },
            ]
        }

        function test_footerByState(data) {
            const popup = openPopup()
            selectMenu(popup, 1)
            appSettings.updateState = data.tag
            const footer = findChild(page(popup), "updateFooter")
            const shown = []
            for (const name of ["checkForUpdate", "downloadLatest", "downloadProgress", "updateNow"]) {
                if (findChild(footer, name).visible)
                    shown.push(name)
            }
            compare(shown, [data.control])
            if (data.tag === "Download")
                compare(findChild(footer, "downloadLatest").text, "DOWNLOAD LATEST VERSION (" + appSettings.swModel.newVersion + ")")
        }

        function test_downloadProgress() {
            const popup = openPopup()
            selectMenu(popup, 1)
            const progress = appSettings.swModel.progressModel
            progress.start(true)
            progress.onProgressChanged(0.426)
            appSettings.updateState = "Downloading"
            const box = findChild(page(popup), "downloadProgress")
            compare(box.value, 42)
            compare(findChild(box, "fill").width, 199 * 0.42)
            progress.stop()
        }

        // Building the page with automatic checks off resets the state; the available
        // version is "..." until a check answers.
        function test_versionsAndTheSwitch() {
            appSettings.updateState = "InstallFailed"
            const popup = openPopup()
            selectMenu(popup, 1)
            compare(appSettings.updateState, "CheckForUpdate")
            const versions = page(popup)
            compare(findChild(findChild(versions, "currentVersion"), "data").text, appSettings.currentVersion)
            const available = findChild(findChild(versions, "availableVersion"), "data")
            compare(available.text, "...")
            // The update server of this test never answers.
            mouseClick(findChild(versions, "checkForUpdate"))
            checkFinished.wait(10000)
            compare(available.text, "Check failed")
            verify(Qt.colorEqual(available.color, "#FF3D41"))
            // The row follows the check's date.
            const lastChecked = findChild(findChild(versions, "lastChecked"), "data").text
            verify(lastChecked.length > 0)
            compare(lastChecked, appSettings.swLastCheckDay)

            const autoCheck = findChild(versions, "autoCheckSwitch")
            compare(autoCheck.on, false)
            compare(autoCheck.Accessible.description, "Click to enable auto check for update")
            autoCheck.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(appSettings.autoCheckUpdate, true)
            compare(autoCheck.Accessible.description, "Click to disable auto check for update")
            mouseClick(autoCheck)
            compare(appSettings.autoCheckUpdate, false)
        }
    }
}
