import QtQuick 2.15
import UiStyle 1.0
import Qt.zephManager.qobjectSingleton 1.0
import "CurveRules.js" as CurveRules

// The selected fan's curve on a graph of 0 to 100 °C by 0 to 2100 RPM (the curve limits
// of the machine profile): the area under
// the curve, the base line it may not go under, and a handle on each point but the last,
// moved by the mouse or the arrow keys. Every move goes into the curve at once; the
// profile file follows.
Item {
    id: editor

    // The fan curve tool.
    property var fct
    readonly property var pointModel: fct ? fct.pointModel : null
    readonly property real gw: width - 100
    readonly property real gh: height - 57
    readonly property var baseLine: fct ? fct.getBaseLine(fct.selectedDeviceIndex) : []
    readonly property var limits: Zeph.machineProfile.curveLimits
    readonly property var pointNames: ["First point ", "Second point ", "Third point ", "Fourth point ",
                                       "Fifth point ", "Sixth point "]

    // The points as plain values, in order.
    function points() {
        return pointModel ? pointModel.updateData.map(point => ({ x: point.x, y: point.y })) : []
    }

    // Moves point index for a handle centre at (cx, cy), keeping the curve rising.
    function movePoint(index, cx, cy) {
        const current = points()
        if (index < 0 || index >= current.length)
            return
        const place = CurveRules.placePoint(current, index, cx, cy, gw, gh, baseLine, limits)
        pointModel.setPoint(index, place.x, place.y)
        for (const move of CurveRules.levelled(current, index, place.y))
            pointModel.setPoint(move.index, move.x, move.y)
        console.log("Dragging point", index, "-> xVal:", place.x, ", yVal:", place.y)
        graph.requestPaint()
    }

    onWidthChanged: {
        if (pointModel)
            pointModel.resetModel()
        graph.requestPaint()
    }
    onHeightChanged: graph.requestPaint()
    onBaseLineChanged: graph.requestPaint()

    Connections {
        target: editor.pointModel
        function onResetDataChanged() {
            graph.requestPaint()
        }
        function onUpdateDataChanged() {
            graph.requestPaint()
        }
    }

    Canvas {
        id: graph
        objectName: "graph"
        anchors.fill: parent

        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const gw = editor.gw
            const gh = editor.gh
            if (gw <= 0 || gh <= 0)
                return

            ctx.strokeStyle = UiStyle.buttonBackgroundColor
            ctx.lineWidth = 3
            for (let i = 0; i < 10; ++i) {
                const y = i / 10 * gh + 2
                ctx.beginPath()
                ctx.moveTo(0, y)
                ctx.lineTo(width - 79, y)
                ctx.stroke()
            }

            const area = CurveRules.areaPoints(editor.points(), editor.limits)
            if (area.length > 0) {
                ctx.beginPath()
                ctx.moveTo(0, gh)
                for (const point of area) {
                    const p = CurveRules.toPixel(point.x, point.y, gw, gh, editor.limits)
                    ctx.lineTo(p.x, p.y)
                }
                ctx.lineTo(gw, gh)
                ctx.closePath()
                ctx.fillStyle = Qt.rgba(UiStyle.curveFillColor.r, UiStyle.curveFillColor.g,
                                        UiStyle.curveFillColor.b, 0.12)
                ctx.fill()
            }

            const line = editor.baseLine
            if (line.length > 0) {
                ctx.strokeStyle = UiStyle.baseLineColor
                ctx.lineWidth = 1
                ctx.beginPath()
                let p = CurveRules.toPixel(line[0].x, line[0].y, gw, gh, editor.limits)
                ctx.moveTo(p.x, p.y)
                for (let i = 1; i < line.length; ++i) {
                    const next = CurveRules.toPixel(line[i].x, line[i].y, gw, gh, editor.limits)
                    ctx.lineTo(next.x, p.y)
                    ctx.lineTo(next.x, next.y)
                    p = next
                }
                ctx.stroke()
            }
        }
    }

    Repeater {
        model: 11
        delegate: Text {
            x: index / 10 * editor.gw - width / 2
            y: editor.gh + 8
            text: index * 10 + "°C"
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 8
        }
    }

    Repeater {
        model: [{ label: "100 % RPM", at: 0 }, { label: "50 % RPM", at: 0.5 }, { label: "0 % RPM", at: 1 }]
        delegate: Text {
            x: editor.width - 70
            y: modelData.at * editor.gh - height / 2
            text: modelData.label
            color: UiStyle.layer9
            font.family: UiStyle.fontFamily
            font.pixelSize: 8
        }
    }

    Text {
        objectName: "note"
        y: editor.gh + 26
        text: "The line on the graph marks the minimum fan curve threshold, designed to safeguard your PC<br>from abnormal fan behavior."
        textFormat: Text.StyledText
        color: Qt.rgba(1, 1, 1, 0.4)
        font.family: UiStyle.fontFamily
        font.pixelSize: 10
    }

    Repeater {
        id: handles
        model: editor.pointModel
        delegate: Item {
            id: handle

            readonly property real centreX: model.xValue / editor.limits.maxTemperature * editor.gw
            readonly property real centreY: editor.gh - model.yValue / editor.limits.maxRpm * editor.gh
            property point grabOffset: Qt.point(0, 0)
            readonly property bool dragging: handleArea.pressed

            objectName: "handle" + index
            x: centreX - width / 2
            y: centreY - height / 2
            width: 16
            height: 16
            // The last point moves only with the others.
            visible: index < editor.pointNames.length
            activeFocusOnTab: visible

            Accessible.role: Accessible.Slider
            Accessible.name: index >= 0 && index < editor.pointNames.length ? editor.pointNames[index] : ""
            Accessible.description: "Move point to change value temperature and RPM"

            Keys.onLeftPressed: editor.movePoint(index, centreX - 1, centreY)
            Keys.onRightPressed: editor.movePoint(index, centreX + 1, centreY)
            Keys.onUpPressed: editor.movePoint(index, centreX, centreY - 1)
            Keys.onDownPressed: editor.movePoint(index, centreX, centreY + 1)

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: handleArea.containsMouse || handle.dragging ? UiStyle.hoveredBackgroundButton
                                                                   : UiStyle.backgroundButton
                border.width: 1
                border.color: handle.activeFocus ? UiStyle.borderFocusColor : UiStyle.windowBorderColor

                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: UiStyle.layer9
                }
            }

            MouseArea {
                id: handleArea
                anchors.fill: parent
                hoverEnabled: true
                preventStealing: true
                cursorShape: Qt.PointingHandCursor
                onPressed: {
                    handle.forceActiveFocus(Qt.MouseFocusReason)
                    handle.grabOffset = Qt.point(mouse.x - handle.width / 2, mouse.y - handle.height / 2)
                }
                onPositionChanged: {
                    if (!pressed)
                        return
                    const at = mapToItem(editor, mouse.x, mouse.y)
                    editor.movePoint(index, at.x - handle.grabOffset.x, at.y - handle.grabOffset.y)
                }
                onReleased: editor.pointModel.savePoints()
                onCanceled: editor.pointModel.savePoints()
            }

            ToolTipContent {
                objectName: "pointToolTip"
                delay: 300
                visible: handle.visible && (handleArea.containsMouse || handle.activeFocus || handle.dragging)
                text: Math.round(model.xValue) + " °C<br>" + Math.round(model.yValue) + " RPM"
            }
        }
    }
}
