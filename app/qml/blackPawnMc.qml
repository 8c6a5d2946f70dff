import QtQuick

PieceGlyph {
    white: false
    piece: "p"
}
