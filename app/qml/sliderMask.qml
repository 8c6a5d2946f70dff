// The slider's fill, ending at its origin (the pin's centre).
import QtQuick

Rectangle {
    width: 224
    height: 14
    property real pivotX: 1
    property real pivotY: 0.5
    color: "#c0392b"
}
