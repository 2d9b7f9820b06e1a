import QtQuick 2.15
import UiStyle 1.0
import "ColorUtils.js" as ColorUtils

// The colour disc: hue around it, counter-clockwise from red at the left (a quarter
// straight below, half at the right), saturation from white at the centre to full at
// the edge, all at full value. Pressing or dragging on it, or the arrow keys on the
// picker, choose hue and saturation, rounded up to two decimals, through updateHS.
Item {
    id: circle

    property real hue: 0
    property real saturation: 0

    signal updateHS(real hue, real saturation)
    signal updateColor()

    readonly property real radius: width / 2
    // From the press to the release the disc shows what it computed itself, not the
    // rounded colour that comes back from the model.
    property bool editing: false
    property real editHue: 0
    property real editSaturation: 0
    readonly property real shownHue: editing ? editHue : ColorUtils.clamp(hue, 0, 1)
    readonly property real shownSaturation: editing ? editSaturation : ColorUtils.clamp(saturation, 0, 1)
    // The last pointer position on the disc, which the arrow keys move; the centre at first.
    property point position: Qt.point(radius, radius)

    width: 231
    height: 231

    // Rounds up to two decimals; the small allowance keeps floating-point noise (1.0000001)
    // from rounding a whole value up a step.
    function ceilHundredths(value) {
        return Math.ceil(value * 100 - 1e-6) / 100
    }

    function applyPosition(point) {
        position = point
        const dx = point.x - radius
        const dyUp = radius - point.y
        const angle = Math.atan2(dyUp, dx)
        const distance = Math.min(Math.sqrt(dx * dx + dyUp * dyUp), radius)
        const qx = distance * Math.cos(angle)
        const qyUp = distance * Math.sin(angle)
        const newHue = ColorUtils.clamp(ceilHundredths(Math.atan2(qyUp, qx) / (2 * Math.PI) + 0.5), 0, 1)
        const newSaturation = ColorUtils.clamp(ceilHundredths(Math.sqrt(qx * qx + qyUp * qyUp) / radius), 0, 1)
        editHue = newHue
        editSaturation = newSaturation
        updateHS(newHue, newSaturation)
    }

    Canvas {
        anchors.fill: parent

        // A conical gradient through the six pure hues (linear between them, as HSV is)
        // starting at the left and turning through the bottom, under a radial fade from
        // white at the centre: at distance d the colour is hue × d/R + white × (1 − d/R),
        // the HSV colour of saturation d/R and full value.
        onPaint: {
            const ctx = getContext("2d")
            const r = width / 2
            ctx.reset()
            const hues = ctx.createConicalGradient(r, r, Math.PI)
            for (let i = 0; i <= 6; ++i) {
                const rgb = ColorUtils.hsvaToRgba(i / 6, 1, 1, 1)
                hues.addColorStop(i / 6, Qt.rgba(rgb.x, rgb.y, rgb.z, 1))
            }
            const fade = ctx.createRadialGradient(r, r, 0, r, r, r)
            fade.addColorStop(0, Qt.rgba(1, 1, 1, 1))
            fade.addColorStop(1, Qt.rgba(1, 1, 1, 0))
            for (const style of [hues, fade]) {
                ctx.fillStyle = style
                ctx.beginPath()
                ctx.arc(r, r, r, 0, 2 * Math.PI)
                ctx.fill()
            }
        }
    }

    Image {
        anchors.centerIn: parent
        width: parent.width + 2
        height: parent.height + 2
        source: "qrc:/asset/ActiveRgbEffect/RGBAColor.png"
        sourceSize: Qt.size(2 * width, 2 * height)
        smooth: true
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: {
            circle.editing = true
            circle.applyPosition(Qt.point(mouse.x, mouse.y))
            circle.updateColor()
        }
        onPositionChanged: {
            circle.applyPosition(Qt.point(mouse.x, mouse.y))
            circle.updateColor()
        }
        onReleased: circle.editing = false
        onCanceled: circle.editing = false
    }

    Rectangle {
        id: picker
        objectName: "colorPicker"
        // (8, 8) inside the picker is the point of the disc it stands for.
        x: circle.radius * (1 + circle.shownSaturation * Math.cos(2 * Math.PI * circle.shownHue - Math.PI)) - 8
        y: circle.radius * (1 + circle.shownSaturation * Math.sin(-2 * Math.PI * circle.shownHue - Math.PI)) - 8
        width: 22.5
        height: 22.5
        radius: width / 2
        color: "transparent"
        border.width: activeFocus ? 1 : 2
        border.color: activeFocus ? UiStyle.borderFocusColor : UiStyle.layer9
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: "Color Picker"
        Accessible.description: "Click to select color in panel"

        Keys.onPressed: {
            const steps = {}
            steps[Qt.Key_Left] = Qt.point(-1, 0)
            steps[Qt.Key_Right] = Qt.point(1, 0)
            steps[Qt.Key_Up] = Qt.point(0, -1)
            steps[Qt.Key_Down] = Qt.point(0, 1)
            const step = steps[event.key]
            if (step === undefined)
                return
            event.accepted = true
            circle.applyPosition(Qt.point(circle.position.x + step.x, circle.position.y + step.y))
        }
    }
}
