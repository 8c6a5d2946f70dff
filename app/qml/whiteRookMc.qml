import QtQuick

PieceGlyph {
    white: true
    piece: "r"
}
