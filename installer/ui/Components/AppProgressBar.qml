import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../Style"

// A thin progress bar with an optional row above it: the title, a description and the
// percentage done, the latter optionally as "Progressing: 42%".
ColumnLayout {
    id: bar

    property string title
    property string description
    property real value: 0
    property bool showText: true
    property bool showProgressingLabel: false

    readonly property string percentText: (showProgressingLabel ? qsTr("Progressing") + ": " : "")
                                          + (Math.max(0, Math.min(1, value)) * 100).toFixed(0) + "%"

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        visible: bar.showText
        spacing: 12

        NormalText {
            objectName: "progressTitle"
            text: bar.title
            color: UiStyle.layer9
            font.pixelSize: UiStyle.largeTextFont
            font.weight: Font.DemiBold
        }
        NormalText {
            Layout.fillWidth: true
            text: bar.description
            elide: Text.ElideRight
        }
        NormalText {
            objectName: "progressPercent"
            text: bar.percentText
            color: UiStyle.layer9
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 4
        radius: UiStyle.appProgressBarRadius
        color: UiStyle.layer6

        Rectangle {
            objectName: "progressFill"
            width: parent.width * Math.max(0, Math.min(1, bar.value))
            height: parent.height
            radius: parent.radius
            color: UiStyle.layer8

            Behavior on width {
                NumberAnimation { duration: 200 }
            }
        }
    }
}
