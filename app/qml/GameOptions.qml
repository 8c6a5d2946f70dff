import QtQuick

OverlayButton {
    symbol: "\u22EF"
}
