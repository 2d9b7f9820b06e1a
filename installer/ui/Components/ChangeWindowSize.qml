import QtQuick 2.15
import QtQuick.Window 2.15

// The maximise button of a frameless window; while the window is maximised it restores it.
IconButton {
    id: button

    readonly property bool maximized: Window.window !== null && Window.window.visibility === Window.Maximized

    source: maximized ? "qrc:/ui/asset/restore.svg" : "qrc:/ui/asset/maximize.svg"
    onClicked: {
        if (maximized)
            Window.window.showNormal()
        else
            Window.window.showMaximized()
    }
}
