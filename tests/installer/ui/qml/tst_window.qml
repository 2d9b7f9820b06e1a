import QtQuick 2.15
import QtTest 1.15

// The uninstaller's window as the program loads it, driven by clicks: the title bar, the
// close overlay, and the run from the uninstall page through the progress to the result.
TestCase {
    name: "Window"
    when: windowShown

    property var window: null

    function initTestCase() {
        const component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window !== null)
        tryCompare(window, "visible", true)
    }

    function cleanupTestCase() {
        window.destroy()
    }

    function child(name) {
        return findChild(window.contentItem, name)
    }

    function page() {
        return child("pageLoader").item
    }

    function test_1_titleAndSize() {
        compare(window.width, 1000)
        compare(window.height, 562)
        compare(child("windowTitle").text, "Pellix Dashboard Uninstaller")
        compare(mainController.currentPage, "qrc:/ui/Pages/UninstallPage.qml")
        verify(!child("windowPopup").opened)
    }

    function test_2_closeAsksAndNoReturns() {
        const before = page()
        mouseClick(child("closeButton"))
        verify(child("exitPage").visible)
        compare(child("exitQuestion").text, "Are you sure you want to cancel?")
        mouseClick(child("exitNoButton"))
        verify(!child("exitPage").visible)
        compare(page(), before)
        compare(hooks.exits, 0)
    }

    function test_3_uninstallRunsToTheResult() {
        hooks.setWorkerResult(0)
        mouseClick(findChild(page(), "uninstallButton"))
        tryCompare(mainController, "currentPage", "qrc:/ui/Pages/FinishedPage.qml")
        tryVerify(() => page() !== null && findChild(page(), "headline") !== null)
        compare(findChild(page(), "headline").text, "Congratulations!")
        compare(hooks.workerRuns, 1)
        compare(mainController.installingProgress, 1)
        verify(!findChild(page(), "startButton").visible)

        // Yes on the overlay leaves as Finish does.
        mouseClick(child("closeButton"))
        mouseClick(child("exitYesButton"))
        compare(hooks.exits, 1)
    }
}
