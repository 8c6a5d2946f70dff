import QtQuick

PieceGlyph {
    white: true
    piece: "n"
}
