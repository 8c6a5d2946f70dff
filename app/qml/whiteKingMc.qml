import QtQuick

PieceGlyph {
    white: true
    piece: "k"
}
