import QtQuick 2.15
import QtTest 1.15
import UiStyle 1.0
import "qrc:/Components"

// The update toast on the real settings store: what it says and offers in each update
// state, when it shows and hides itself, and what its buttons do. The checks it would
// start go nowhere: automatic checks are turned on only after it was built.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 1050
    height: 708

    TestCase {
        name: "UpdateNotification"
        when: windowShown

        Component {
            id: toastComponent
            UpdateNotification {}
        }

        function createToast() {
            appSettings.setAutoCheckUpdate(false)
            const toast = createTemporaryObject(toastComponent, stage)
            appSettings.setAutoCheckUpdate(true)
            return toast
        }

        function text(toast, name) {
            return findChild(toast, name).text
        }

        function init() {
            appSettings.setAutoCheckUpdate(false)
            appSettings.updateState = "CheckForUpdate"
        }

        function test_byState_data() {
            const available = "New software version " + appSettings.swModel.newVersion + " is available for download."
            return [
                { tag: "Download", title: "Update Available", message: available, action: "Update Now", focus: true,
                  close: true, picture: "download.png", failed: false },
                { tag: "Downloading", title: "Update Available", message: available, action: "Downloading", focus: false,
                  close: false, picture: "download.png", failed: false },
                { tag: "Install", title: "Update Available", message: available, action: "Install now", focus: true,
                  close: true, picture: "download.png", failed: false },
                { tag: "InstallSuccess", title: "Installation Complete",
                  message: "Your software has been updated to version " + appSettings.currentVersion + ".",
                  action: "OK", focus: true, close: false, picture: "completed.png", failed: false },
                { tag: "InstallFailed", title: "Update Available", message: available, action: "Update Failed", focus: false,
                  close: true, picture: "download.png", failed: true },
            ]
        }

        function test_byState(data) {
            const toast = createToast()
            appSettings.updateState = data.tag
            appSettings.hasNewVersionChanged()
            verify(toast.visible)
            compare(text(toast, "title"), data.title)
            compare(text(toast, "message"), data.message)
            compare(text(toast, "actionText"), data.action)
            compare(findChild(toast, "actionButton").activeFocusOnTab, data.focus)
            compare(findChild(toast, "closeButton").visible, data.close)
            verify(findChild(toast, "picture").source.toString().endsWith(data.picture))
            verify(Qt.colorEqual(findChild(toast, "actionButton").color, data.failed ? "#3BD91010" : "#151516"))
            compare(findChild(toast, "downloadLine").visible, data.tag === "Downloading")
        }

        // Shown only when a check has something to say and automatic checks are on.
        function test_showsItselfOnlyWithAutomaticChecks() {
            const toast = createToast()
            appSettings.hasNewVersionChanged()
            verify(!toast.visible, "nothing to say in CheckForUpdate")
            appSettings.setAutoCheckUpdate(false)
            appSettings.updateState = "Download"
            appSettings.hasNewVersionChanged()
            verify(!toast.visible, "automatic checks are off")
            appSettings.setAutoCheckUpdate(true)
            appSettings.hasNewVersionChanged()
            verify(toast.visible)
            appSettings.updateState = "CheckForUpdate"
            verify(!toast.visible)
        }

        function test_successHidesItselfAfterFiveSeconds() {
            const toast = createToast()
            appSettings.updateState = "InstallSuccess"
            appSettings.hasNewVersionChanged()
            verify(toast.visible)
            wait(4500)
            verify(toast.visible)
            tryCompare(toast, "visible", false, 2000)
            compare(appSettings.updateState, "CheckForUpdate")
        }

        function test_dismissingAResult_data() {
            return [
                { tag: "OK after success", state: "InstallSuccess", control: "actionButton", key: false },
                { tag: "Update Failed button", state: "InstallFailed", control: "actionButton", key: false },
                { tag: "close after a failure", state: "InstallFailed", control: "closeButton", key: false },
                { tag: "Space on OK", state: "InstallSuccess", control: "actionButton", key: true },
            ]
        }

        function test_dismissingAResult(data) {
            const toast = createToast()
            appSettings.updateState = data.state
            appSettings.hasNewVersionChanged()
            const control = findChild(toast, data.control)
            if (data.key) {
                control.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(control)
            }
            verify(!toast.visible)
            compare(appSettings.updateState, "CheckForUpdate")
        }

        // Closing an offer leaves it standing: the settings page still offers it.
        function test_closingAnOfferKeepsIt() {
            const toast = createToast()
            appSettings.updateState = "Download"
            appSettings.hasNewVersionChanged()
            mouseClick(findChild(toast, "closeButton"))
            verify(!toast.visible)
            compare(appSettings.updateState, "Download")
        }

        function test_downloadLine() {
            const toast = createToast()
            const progress = appSettings.swModel.progressModel
            progress.start(true)
            progress.onProgressChanged(0.5)
            appSettings.updateState = "Downloading"
            appSettings.hasNewVersionChanged()
            const line = findChild(toast, "downloadLine")
            verify(line.visible)
            compare(line.width, 0.5 * (97 - 8))
            progress.stop()
        }
    }
}
