// The difficulty slider's track; it clips its fill (sliderMask).
import QtQuick

Rectangle {
    width: 224
    height: 14
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 7
    clip: true
    color: "#d8c4a4"
    border.color: "#9c7b55"
}
