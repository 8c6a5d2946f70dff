// The orientation button: it turns the screen (not the board), and its text says so.
import QtQuick

OverlayButton {
    property string text: ""
    symbol: "\u21BB"
    caption: text
}
