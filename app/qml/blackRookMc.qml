import QtQuick

PieceGlyph {
    white: false
    piece: "r"
}
