import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../Components"
import "../Components/Links.js" as Links
import "../Style"

// The installer's usage-data consent: share usage data or decide later in the settings.
// Next records the choice.
Item {
    id: page

    ButtonGroup {
        id: consentGroup
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 48
        anchors.rightMargin: 48
        anchors.topMargin: 40
        anchors.bottomMargin: 32
        spacing: 0

        HighlightText {
            objectName: "privacyHeading"
            text: qsTr("Before we start")
            font.pixelSize: 22
        }

        NormalText {
            Layout.topMargin: 12
            text: qsTr("Select what you want to do:")
            color: UiStyle.layer9
        }

        AppRadioButton {
            id: shareButton
            objectName: "shareButton"
            Layout.topMargin: 24
            Layout.fillWidth: true
            ButtonGroup.group: consentGroup
            textFormat: Text.StyledText
            text: qsTr("Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.")
                  .arg("<a href=\"" + Links.privacyPolicy(mainController.currentLanguage) + "\">").arg("</a>")
            onLinkActivated: Qt.openUrlExternally(link)
        }

        TextWithWordWrap {
            objectName: "consentNote"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 26
            text: qsTr("By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.")
            color: UiStyle.layer7
            font.pixelSize: UiStyle.minimumTextFont
        }

        AppRadioButton {
            id: laterButton
            objectName: "laterButton"
            Layout.topMargin: 20
            Layout.fillWidth: true
            ButtonGroup.group: consentGroup
            text: qsTr("I will decide later to opt-in using software settings.")
        }

        Item {
            Layout.fillHeight: true
        }

        DefaultTextButton {
            objectName: "nextButton"
            Layout.alignment: Qt.AlignRight
            text: mainController.nextBtnDisplay
            enabled: consentGroup.checkedButton !== null
            onClicked: {
                mainController.setDataCollectionConsent(shareButton.checked)
                mainController.doAction()
            }
        }
    }
}
