// The piece-set button: state n after choosing look n; its text is that look's caption.
import QtQuick

OverlayButton {
    property var stateLabels: ["", ""]
    property int stateNumber: 1
    property string text: ""
    symbol: "\u265E"
    caption: text
}
