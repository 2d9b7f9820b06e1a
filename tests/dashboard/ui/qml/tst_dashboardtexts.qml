import QtQuick 2.15
import QtTest 1.15
import Qt.zephManager.qobjectSingleton 1.0
import "qrc:/Components"
import "qrc:/Components/DashboardTexts.js" as DashboardTexts

// The toast after a mode change, the current-active-profile label and the profile box's
// names.
// The TestCase item is never visible: the items under test live on the stage beside it.
Item {
    id: stage
    width: 500
    height: 200

    TestCase {
        name: "DashboardTexts"
        when: windowShown

        Component {
            id: toastComponent
            Toast {}
        }

        Component {
            id: profileComponent
            CurrentActiveProfile {}
        }

        function test_modeToastText_data() {
            return [
                { tag: "quiet", mode: 0, success: true, profile: "", text: "Quiet Mode Active" },
                { tag: "balanced failed", mode: 1, success: false, profile: "", text: "Balanced Mode failed to activate. Please try again." },
                { tag: "custom", mode: 2, success: true, profile: "Gaming.xml", text: "Custom Profile GAMING Active" },
                { tag: "custom failed", mode: 2, success: false, profile: "night mode.xml",
                  text: "Custom Profile NIGHT MODE failed to activate. Please try again." },
                { tag: "custom without extension", mode: 2, success: true, profile: "Silent", text: "Custom Profile SILENT Active" },
            ]
        }

        function test_modeToastText(data) {
            compare(DashboardTexts.modeToastText(data.mode, data.success, data.profile), data.text)
        }

        // The ".xml" ending goes in any letter case, and only at the end.
        function test_profileLabel_data() {
            return [
                { tag: "lower-case ending", name: "Custom.xml", label: "CUSTOM" },
                { tag: "upper-case ending", name: "Night.XML", label: "NIGHT" },
                { tag: "mixed-case ending", name: "quiet night.Xml", label: "QUIET NIGHT" },
                { tag: "ending inside the name", name: "a.xml.bak", label: "A.XML.BAK" },
                { tag: "no ending", name: "Gaming", label: "GAMING" },
                { tag: "no name", name: undefined, label: "" },
            ]
        }

        function test_profileLabel(data) {
            compare(DashboardTexts.profileLabel(data.name), data.label)
        }

        function test_activeProfileName_data() {
            return [
                { tag: "quiet", preset: "BALANCED.xml", mode: 0, velmora: true, hw: true, name: "Quiet" },
                { tag: "balanced", preset: "Gaming.xml", mode: 1, velmora: false, hw: false, name: "Balanced" },
                { tag: "preset", preset: "Gaming.xml", mode: 2, velmora: false, hw: false, name: "Gaming" },
                { tag: "Velmora without profiles in hardware", preset: "Gaming.xml", mode: 2, velmora: true, hw: false, name: "Gaming" },
                { tag: "Velmora with profiles in hardware", preset: "Gaming.xml", mode: 2, velmora: true, hw: true, name: "Custom" },
            ]
        }

        function test_activeProfileName(data) {
            compare(DashboardTexts.activeProfileName(data.preset, data.mode, data.velmora, data.hw), data.name)
        }

        // The label follows the fan curve model as the controller reports its mode.
        function test_labelFollowsTheModel() {
            feeder.setMachine("quenby")
            const label = createTemporaryObject(profileComponent, stage)
            feeder.hardwareMode(0, "BALANCED.xml")
            compare(label.text, "CURRENT ACTIVE PROFILE: Quiet")
            feeder.hardwareMode(1, "BALANCED.xml")
            compare(label.text, "CURRENT ACTIVE PROFILE: Balanced")
            feeder.hardwareMode(3, "Night.xml")
            compare(label.text, "CURRENT ACTIVE PROFILE: Night")
        }

        // Three seconds after it was shown, or after its text last changed.
        function test_toastClosesThreeSecondsAfterItsLastText() {
            const toast = createTemporaryObject(toastComponent, stage)
            verify(!toast.visible)
            toast.show("Quiet Mode Active")
            verify(toast.visible)
            wait(2000)
            toast.text = "Balanced Mode Active"
            wait(2000)
            verify(toast.visible, "a new text keeps it up")
            tryCompare(toast, "visible", false, 1500)
        }
    }
}
