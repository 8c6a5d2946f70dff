import QtQuick

OverlayButton {
    symbol: "\u2630"
}
