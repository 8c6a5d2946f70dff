import QtQuick

OverlayButton {
    symbol: "?"
}
