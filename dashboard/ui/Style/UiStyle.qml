pragma Singleton
import QtQuick 2.15

// Colours and sizes shared by every screen of the dashboard.
QtObject {
    readonly property color titlebarBackgroundColor: "#000000"
    readonly property color windowBackgroundColor: "#1F1F1F"
    readonly property color componentBackgroundColor: "#151516"
    readonly property color titleBarSettingBackgroundColor: "#2A2A2A"
    readonly property color buttonBackgroundColor: "#191919"
    readonly property color backgroundButton: "#2A2A2A"
    readonly property color hoveredBackgroundButton: "#4B4B4B"
    readonly property color pressedBackgroundButton: "#B8B8B8"
    readonly property color borderFocusColor: "#ECE81A"
    readonly property color lowTextColor: "#3CFF7F"
    readonly property color middleTextColor: "#FFF100"
    readonly property color highTextColor: "#FF3D41"
    readonly property color obscureTextColor: "#7D7D7D"
    readonly property color backgroundRadioButton: "#7B7B7B"
    readonly property color hoverBackgroundRadioButton: "#9D9D9D"
    readonly property color backgroundPopupNotificationButton: "#FFF100"
    readonly property color rgbaParameterFrameColor: "#414141"
    readonly property color layer9: "#FFFFFF"
    readonly property int titleTextPopupFont: 10
    readonly property int mediumrpmValueSize: 16
    readonly property int largerpmValueSize: 24

    readonly property color windowBorderColor: "#4B4B4C"
    readonly property color iconHoverColor: "#C0C0C0"
    readonly property color iconDisabledColor: "#4B4B4B"
    readonly property color toolTipBackgroundColor: "#2A2A2A"
    readonly property string fontFamily: "Saira"
    readonly property string interFontFamily: "Inter"

    // Dashboard view: unit frames and the toast.
    readonly property color unitFrameColor: "#262627"
    readonly property color toastColor: "#44444A"

    // Notification windows: red titles over white text, yellow links and buttons.
    readonly property color notificationTitleColor: "#FF0A0A"
    readonly property color notificationLinkColor: "#FFFF00"
    readonly property color notificationButtonColor: "#F7EC2B"
    readonly property color notificationButtonTextColor: "#000000"
    readonly property color brightnessTrackColor: "#4B4B4B"
    readonly property int notificationTitleSize: 22
    readonly property int notificationTextSize: 14

    // Captions and secondary texts of every screen: white at 60 %.
    readonly property color captionTextColor: "#99FFFFFF"
    // Lighting screens: the brightness slider, the pop-ups' dimming layer and the
    // colour selector's buttons.
    readonly property color sliderTrackColor: "#424242"
    readonly property color popupDimColor: "#BA000000"
    readonly property color cancelTextColor: "#9D9D9D"
    readonly property color applyButtonColor: "#F7EC2B"
    readonly property color applyButtonHoveredColor: "#FFFF00"

    // Cooling page: the fan names over the machine's picture, the curve editor's filled
    // area and its base line.
    readonly property color fanLabelColor: "#E0CC18"
    readonly property color curveFillColor: "#FF9500"
    readonly property color baseLineColor: "#FFFF00"

    // Settings pop-up and update toast: the information rows' titles, the switch, the
    // available version's colours, the download line and the failed state.
    readonly property color infoTitleColor: "#969D93"
    readonly property color switchOnColor: "#5DDD32"
    readonly property color newVersionColor: "#FFE600"
    readonly property color latestVersionColor: "#00B83E"
    readonly property color downloadLineColor: "#5DAFF8"
    readonly property color updateFailedColor: "#3BD91010"
    readonly property color updateToastBorderColor: "#80151516"
}
