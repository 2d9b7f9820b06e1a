import QtQuick 2.15
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0
import "DashboardTexts.js" as DashboardTexts

// The cooling profile the machine runs now, at the foot of the home page.
Text {
    readonly property var fanCurveModel: Zeph.fanCurveTool.fanCurveModel

    text: "CURRENT ACTIVE PROFILE: " + DashboardTexts.activeProfileName(fanCurveModel.hardwarePresetName,
                                                                        fanCurveModel.hardwareMode,
                                                                        Zeph.isVelmora, Zeph.isSupportHwProfile)
    textFormat: Text.PlainText
    color: UiStyle.captionTextColor
    font.family: UiStyle.fontFamily
    font.pixelSize: 10
    font.weight: Font.DemiBold
    font.letterSpacing: 2
    enabled: false
}
