import QtQuick 2.15
import QtTest 1.15
import Pellix.Installer 1.0

// Every page, the pop-up's body and the overlay on the real controller: each loads without
// a warning, and shows the texts and buttons its state calls for.
// The TestCase item is never visible: the pages live on the stage beside it.
Item {
    id: stage
    width: 1000
    height: 522

    Loader {
        id: loader
        anchors.fill: parent
    }

    TestCase {
        id: testCase
        name: "Pages"

        // Started by hand once the window shows, not by "when: windowShown": the
        // retranslation on a change of language re-evaluates every binding, that one too,
        // while the tests it started run.
        when: false
        onWindowShownChanged: {
            if (windowShown)
                Qt.callLater(() => testCase.when = true)
        }

        function load(name) {
            loader.source = ""
            loader.source = "qrc:/ui/" + name + ".qml"
            tryVerify(() => loader.status === Loader.Ready)
            return loader.item
        }

        function visibleButton(page, name) {
            const button = findChild(page, name)
            return button !== null && button.visible
        }

        function init() {
            mainController.currentLanguage = "en_US"
            mainController.installState = InstallationController.NORMAL
            mainController.finalResult = InstallationController.ERR_NONE
            dataMiningMgr.legalAreaDetected = true
            hooks.setMode(4)
        }

        function test_everyPageLoads_data() {
            return ["Pages/LanguageSelectionPage", "Pages/PrivacyPage", "Pages/SelectingTargetDirPage",
                    "Pages/MaintainPage", "Pages/UninstallPage", "Pages/UninstallNotification",
                    "Pages/InstallingPage", "Pages/FinishedPage", "Pages/ExitPage",
                    "Delegates/ScanningPopupDelegate"].map(name => ({ tag: name, name: name }))
        }

        function test_everyPageLoads(data) {
            const page = load(data.name)
            verify(page.width > 0)
            waitForRendering(page)
        }

        // The uninstall page speaks one language: its heading and warning as its buttons.
        function test_uninstallPageInFrench() {
            mainController.currentLanguage = "fr_FR"
            const page = load("Pages/UninstallPage")
            compare(findChild(page, "uninstallHeading").text,
                    "Vous êtes sur le point de désinstaller le logiciel Pellix Dashboard")
            compare(findChild(page, "warningTitle").text, "Avertissement\u00a0: désinstallation d'un logiciel critique")
            verify(findChild(page, "warningText").text.startsWith("Cette action désinstallera"))
            compare(findChild(page, "cancelButton").text, "Annuler")
            compare(findChild(page, "uninstallButton").text, "Désinstaller")
            mainController.currentLanguage = "en_US"
            compare(findChild(page, "uninstallHeading").text, "You are about to uninstall Pellix Dashboard software")
            compare(findChild(page, "cancelButton").text, "Cancel")
        }

        // The visible text items of an item's tree that hold a word.
        function shownTexts(item, found) {
            if (!item.visible)
                return found
            if (typeof item.text === "string" && item.textFormat !== undefined && item.elide !== undefined
                    && /[A-Za-z]/.test(item.text))
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                shownTexts(item.children[i], found)
            return found
        }

        function test_everyShownTextFollowsTheLanguage_data() {
            const forms = [
                { tag: "language", name: "Pages/LanguageSelectionPage" },
                { tag: "privacy", name: "Pages/PrivacyPage" },
                { tag: "target", name: "Pages/SelectingTargetDirPage", mode: 0 },
                { tag: "maintain update", name: "Pages/MaintainPage", state: InstallationController.UPDATE },
                { tag: "maintain repair", name: "Pages/MaintainPage", state: InstallationController.REPAIR },
                { tag: "uninstall", name: "Pages/UninstallPage" },
                { tag: "uninstall first", name: "Pages/UninstallNotification", mode: 6 },
                { tag: "uninstalling", name: "Pages/InstallingPage" },
                { tag: "installing", name: "Pages/InstallingPage", mode: 0 },
                { tag: "removed", name: "Pages/FinishedPage" },
                { tag: "removal failed", name: "Pages/FinishedPage", result: 6 },
                { tag: "installed", name: "Pages/FinishedPage", mode: 0 },
                { tag: "exit", name: "Pages/ExitPage" },
                { tag: "scanning", name: "Delegates/ScanningPopupDelegate" },
            ]
            return forms
        }

        // In every language each shown text is translated, none is cut, and none runs out
        // of the page. The language names stay as they are, and so do the words that are
        // the same in a language.
        function test_everyShownTextFollowsTheLanguage(data) {
            const sameWords = { de_DE: ["OK"], es_ES: ["No"], fr_FR: ["OK"], it_IT: ["No", "OK"], ja_JP: ["OK"],
                                pt_PT: ["OK"] }
            hooks.setMode(data.mode === undefined ? 4 : data.mode)
            mainController.installState = data.state === undefined ? InstallationController.NORMAL : data.state
            mainController.finalResult = data.result === undefined ? InstallationController.ERR_NONE : data.result
            const page = load(data.name)
            waitForRendering(page)
            const texts = shownTexts(page, [])
                .filter(item => !(item.parent && item.parent.objectName.startsWith("language_")))
                .map(item => ({ item: item, english: item.text }))
            verify(texts.length > 0)
            for (const language of ["en_US", "de_DE", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_PT",
                                    "ru_RU", "zh_CN", "zh_TW"]) {
                mainController.currentLanguage = language
                // The language page checks the radio of the current language, or English
                // for German, which it does not list: German comes straight after English.
                compare(mainController.currentLanguage, language)
                waitForRendering(page)
                for (const text of texts) {
                    const item = text.item
                    const where = language + ": " + item.text
                    if (language !== "en_US" && (sameWords[language] || []).indexOf(text.english) === -1)
                        verify(item.text !== text.english, where + " is not translated")
                    verify(!item.truncated, where + " is cut")
                    verify(item.contentWidth <= item.width + 1, where + " is wider than its place")
                    const box = item.mapToItem(page, 0, 0)
                    verify(box.x >= 0 && box.x + item.width <= page.width + 1, where + " runs out of the page's sides")
                    verify(box.y >= 0 && box.y + Math.max(item.height, item.contentHeight) <= page.height + 1,
                           where + " runs out of the page's bottom")
                }
            }
        }

        function test_maintainPageButtons_data() {
            return [
                { tag: "normal", state: InstallationController.NORMAL, middle: "",
                  heading: "The latest version of Pellix Dashboard is installed." },
                { tag: "update", state: InstallationController.UPDATE, middle: "Update",
                  heading: "You have an older version installed." },
                { tag: "repair", state: InstallationController.REPAIR, middle: "Repair",
                  heading: "The latest version of Pellix Dashboard is installed." },
            ]
        }

        function test_maintainPageButtons(data) {
            mainController.installState = data.state
            const page = load("Pages/MaintainPage")
            compare(findChild(page, "maintainHeading").text, data.heading)
            verify(visibleButton(page, "openButton"))
            verify(visibleButton(page, "uninstallButton"))
            compare(visibleButton(page, "updateButton"), data.middle !== "")
            if (data.middle !== "")
                compare(findChild(page, "updateButton").text, data.middle)
        }

        function test_finishedPageForms_data() {
            return [
                { tag: "removed", mode: 4, result: 0, headline: "Congratulations!",
                  line: "Uninstallation successful.", icon: false, start: false },
                { tag: "removal failed", mode: 4, result: 6,
                  headline: "Pellix Dashboard Uninstaller was unable to complete the installation.",
                  line: "", icon: true, start: false },
                { tag: "installed", mode: 0, result: 0, headline: "Congratulations!",
                  line: "Installation successful.", icon: false, start: true },
                { tag: "installation failed", mode: 0, result: 5,
                  headline: "Pellix Dashboard Installer was unable to complete the installation.",
                  line: "", icon: true, start: false },
            ]
        }

        function test_finishedPageForms(data) {
            hooks.setMode(data.mode)
            mainController.finalResult = data.result
            const page = load("Pages/FinishedPage")
            compare(findChild(page, "headline").text, data.headline)
            compare(findChild(page, "resultLine").text, data.line)
            compare(findChild(page, "failureIcon").visible, data.icon)
            compare(visibleButton(page, "startButton"), data.start)
            verify(visibleButton(page, "finishButton"))
        }

        function test_finishedPageInJapanese() {
            mainController.currentLanguage = "ja_JP"
            const page = load("Pages/FinishedPage")
            compare(findChild(page, "headline").text, "おめでとうございます!")
            compare(findChild(page, "resultLine").text, "アンインストールが完了しました。")
            compare(findChild(page, "finishButton").text, "完了")
        }

        function test_installingPageShowsTheProgress() {
            const page = load("Pages/InstallingPage")
            const bar = findChild(page, "progressBar")
            compare(findChild(bar, "progressTitle").text, "Uninstalling...")
            compare(findChild(bar, "progressPercent").text, Math.round(mainController.installingProgress * 100) + "%")
            verify(!visibleButton(page, "cancelButton"))
            hooks.setMode(0)
            compare(findChild(load("Pages/InstallingPage"), "progressTitle").text, "Installing...")
        }

        function test_languageRadioSetsTheLanguage() {
            const page = load("Pages/LanguageSelectionPage")
            verify(findChild(page, "language_en_US").checked)
            mouseClick(findChild(page, "language_ko_KR"))
            compare(mainController.currentLanguage, "ko_KR")
            tryCompare(findChild(page, "nextButton"), "text", "다음")
            compare(findChild(page, "languageHeading").text, "설치 중에 사용할 언어를 선택하세요:")
            const agreement = findChild(page, "agreementText").text
            verify(agreement.indexOf("https://www.vorlant.com/KR/ko/s/privacy-policy") !== -1, agreement)
            verify(agreement.indexOf("https://www.vorlant.com/KR/ko/s/terms-of-use") !== -1, agreement)
            verify(agreement.indexOf("href=\"EULA\"") !== -1, agreement)

            dataMiningMgr.legalAreaDetected = false
            verify(!findChild(page, "nextButton").enabled)
        }

        function test_privacyNextWaitsForAChoice() {
            const page = load("Pages/PrivacyPage")
            const next = findChild(page, "nextButton")
            verify(!next.enabled)
            mouseClick(findChild(page, "laterButton"), 10, 10)
            verify(next.enabled)
        }

        function test_targetPageNextStoresTheShortcuts() {
            hooks.setMode(0)
            const page = load("Pages/SelectingTargetDirPage")
            verify(findChild(page, "desktopShortcut").checked)
            mouseClick(findChild(page, "desktopShortcut"), 8, 8)
            verify(!findChild(page, "desktopShortcut").checked)
            const runs = hooks.workerRuns
            mouseClick(findChild(page, "nextButton"))
            verify(!mainController.isCreateDesktopShortcut)
            verify(mainController.isCreateShortcutInStartMenu)
            compare(mainController.currentPage, "qrc:/ui/Pages/InstallingPage.qml")
            tryCompare(hooks, "workerRuns", runs + 1)
        }
    }
}
