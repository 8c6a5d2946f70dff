import QtQuick

PieceGlyph {
    white: false
    piece: "k"
}
