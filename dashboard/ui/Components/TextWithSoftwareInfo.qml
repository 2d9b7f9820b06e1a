import QtQuick 2.15
import UiStyle 1.0

// One row of the software version page: a grey title and its value beside it.
Row {
    id: row

    property string swTitle
    property string swData
    property color dataColor: UiStyle.layer9

    Text {
        width: 202
        text: row.swTitle
        textFormat: Text.PlainText
        color: UiStyle.infoTitleColor
        font.family: UiStyle.interFontFamily
        font.pixelSize: 10
        lineHeight: 1.5
    }

    Text {
        objectName: "data"
        text: row.swData
        textFormat: Text.PlainText
        color: row.dataColor
        font.family: UiStyle.interFontFamily
        font.pixelSize: 10
        font.weight: Font.Light
        lineHeight: 1.5
    }
}
