import QtQuick 2.15

// An animated picture that plays only while it is shown.
AnimatedImage {
    fillMode: Image.PreserveAspectFit
    playing: visible
}
