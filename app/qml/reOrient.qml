import QtQuick

OverlayButton {
    symbol: "\u21BB"
}
