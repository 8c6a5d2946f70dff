import QtQuick

PieceGlyph {
    white: true
    piece: "p"
}
