import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Components/Links.js" as Links
import "../Style"

// The installer's first page: the language of the setup and the agreement to the licence,
// privacy policy and terms. Next waits until the user's region is known.
Item {
    id: page

    readonly property var languages: [
        { name: "English (American English)", code: "en_US" },
        { name: "French (Français)", code: "fr_FR" },
        { name: "Spanish (Español de España)", code: "es_ES" },
        { name: "Italian (Italiano)", code: "it_IT" },
        { name: "Portugese (Português)", code: "pt_PT" },
        { name: "Korean (한국어)", code: "ko_KR" },
        { name: "Japanese (日本語)", code: "ja_JP" },
        { name: "Russian (Pусский)", code: "ru_RU" },
        { name: "Traditional Chinese (繁體)", code: "zh_TW" },
        { name: "Simplified Chinese (简体)", code: "zh_CN" },
    ]
    // The language shown checked: the current one, or the first of the list.
    readonly property int initialIndex: Math.max(0, languages.findIndex(l => l.code === mainController.currentLanguage))

    function openLink(link) {
        if (link.indexOf("http") !== -1) {
            Qt.openUrlExternally(link)
            return
        }
        eulaPopup.open()
    }

    ButtonGroup {
        id: languageGroup
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 40
        anchors.bottomMargin: 32
        spacing: 0

        HighlightText {
            objectName: "languageHeading"
            Layout.fillWidth: true
            text: mainController.titleLanguagePage
            color: UiStyle.layer9
            font.pixelSize: 18
            wrapMode: Text.WordWrap
        }

        GridLayout {
            objectName: "languageGrid"
            Layout.topMargin: 28
            Layout.fillWidth: true
            columns: 2
            rowSpacing: 12
            columnSpacing: 40

            Repeater {
                model: page.languages
                AppRadioButton {
                    objectName: "language_" + modelData.code
                    Layout.fillWidth: true
                    text: modelData.name
                    ButtonGroup.group: languageGroup
                    checked: index === page.initialIndex
                    onCheckedChanged: {
                        if (checked)
                            mainController.currentLanguage = modelData.code
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        TextWithWordWrap {
            objectName: "agreementText"
            Layout.fillWidth: true
            textFormat: Text.StyledText
            text: qsTr("By clicking \"Next\" you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6")
                  .arg("<a href=\"EULA\">").arg("</a>")
                  .arg("<a href=\"" + Links.privacyPolicy(mainController.currentLanguage) + "\">").arg("</a>")
                  .arg("<a href=\"" + Links.termsOfUse(mainController.currentLanguage) + "\">").arg("</a>")
            onLinkActivated: page.openLink(link)
        }

        DefaultTextButton {
            objectName: "nextButton"
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignRight
            text: mainController.nextBtnDisplay
            enabled: dataMiningMgr.legalAreaDetected
            onClicked: mainController.doAction()
        }
    }

    AppPopup {
        id: eulaPopup
        objectName: "eulaPopup"
        title: qsTr("EULA")
        height: 368
        bodyComponent: Flickable {
            clip: true
            contentWidth: width
            contentHeight: eulaText.implicitHeight + 20
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            TextWithWordWrap {
                id: eulaText
                x: 10
                y: 10
                width: 460
                textFormat: Text.RichText
                text: mainController.eula
            }
        }
    }
}
