// The common frame of the menu's panels: 340 x 320 menu-layer units, pivot in the centre.
import QtQuick

Rectangle {
    width: 340
    height: 320
    property real pivotX: 0.5
    property real pivotY: 0.5
    radius: 16
    color: "#f4ebdd"
    border.color: "#5a3a22"
    border.width: 3
}
