import QtQuick

OverlayButton {
    symbol: "\u21B6"
}
