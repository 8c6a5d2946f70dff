// The piece-set button: state 1 after choosing "3D", state 2 after "Flat".
import QtQuick

OverlayButton {
    property var stateLabels: ["", ""]
    property int stateNumber: 1
    symbol: "\u265E"
    caption: stateNumber === 2 ? "flat" : "3D"
}
