#include "textio.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <vector>

#include "excerpt.h"

namespace orvane {

using P = PIECE;

namespace {

// A move counter: one to nine decimal digits and nothing else.
std::optional<int> counter(std::string_view s) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Upper case is White and lower case is Black. Any other character gives -1, which readPlacement
// reports as an invalid piece.
int pieceFromChar(char c) {
    switch (c) {
        case 'P':
            return P::WPAWN;
        case 'N':
            return P::WKNIGHT;
        case 'B':
            return P::WBISHOP;
        case 'R':
            return P::WROOK;
        case 'Q':
            return P::WQUEEN;
        case 'K':
            return P::WKING;
        case 'p':
            return P::BPAWN;
        case 'n':
            return P::BKNIGHT;
        case 'b':
            return P::BBISHOP;
        case 'r':
            return P::BROOK;
        case 'q':
            return P::BQUEEN;
        case 'k':
            return P::BKING;
        default:
            return -1;
    }
}

// Field 1: eight ranks of exactly eight squares each, from a8 to h1, placed on pos. The
// message of the first failure, or nullptr.
const char* readPlacement(std::string_view field, POSITION& pos) {
    // Row 7 is rank 8, and col is the number of squares already covered in the row, so 8 means a
    // full rank. In "4P3" it goes 4, 5, 8.
    int row = 7, col = 0;
    for (char c : field) {
        if (c >= '1' && c <= '8') {
            col += c - '0';
            if (col > 8) return "Too many columns";
        } else if (c == '/') {
            // A slash needs a full rank before it and another rank still to come, so one after
            // rank 1 fails.
            if (col < 8) return "Too few columns";
            if (row == 0) return "Too many rows";
            row--;
            col = 0;
        } else {
            const int p = pieceFromChar(c);
            if (p < 0) return "Invalid piece";
            // Tested before the piece is placed, so a ninth square never reaches setPiece.
            if (col > 7) return "Too many columns";
            if ((p == P::WPAWN || p == P::BPAWN) && (row == 0 || row == 7))
                return "Pawn on first.or.last rank";
            pos.setPiece(orvane::getSquare(col, row), p);
            col++;
        }
    }
    // The last rank has no slash after it, so its length is tested here. An empty field also ends
    // here, with col still 0.
    if (col < 8) return "Too few columns";
    if (row > 0) return "Too few rows";
    return nullptr;
}

// Field 3: the castling flags in any order, "-" for none; none when a character is no flag.
// A right is kept only while its king and rook stand on their home squares: a right
// without them would let a later king move castle with a rook from anywhere.
std::optional<int> readCastling(std::string_view field, const POSITION& pos, const LOG& log) {
    struct Right {
        char flag;
        int bit, king, kingSq, rook, rookSq;
    };
    static constexpr Right rights[] = {
        {'K', POSITION::H1_CASTLE, P::WKING, 4, P::WROOK, 7},
        {'Q', POSITION::A1_CASTLE, P::WKING, 4, P::WROOK, 0},
        {'k', POSITION::H8_CASTLE, P::BKING, 60, P::BROOK, 63},
        {'q', POSITION::A8_CASTLE, P::BKING, 60, P::BROOK, 56},
    };
    int mask = 0;
    for (char c : field) {
        if (c == '-') continue;
        const Right* r =
            std::find_if(std::begin(rights), std::end(rights), [c](const Right& x) { return x.flag == c; });
        if (r == std::end(rights)) return std::nullopt;
        mask |= r->bit;
    }
    for (const Right& r : rights) {
        if (!(mask & r.bit) || (pos.squares[r.kingSq] == r.king && pos.squares[r.rookSq] == r.rook)) continue;
        mask &= ~r.bit;
        if (log.enabled())
            log.line("readFEN: castling flag " + excerpt(std::string_view(&r.flag, 1)) + " dropped: no " +
                     (r.king == P::WKING ? "white" : "black") + " king on " +
                     TEXTIO::squareToString(r.kingSq) + " and rook on " + TEXTIO::squareToString(r.rookSq));
    }
    return mask;
}

FenResult fail(const char* msg) { return FenResult{std::nullopt, msg}; }

}  // namespace

// The placement must be read before the castling and en passant fields, which look at the squares,
// and the side to move before the en passant field, which depends on it. Fields after the second
// are optional; a missing one leaves the template's value in place.
FenResult TEXTIO::readFEN(std::string_view fen) const {
    // An empty text stands for the starting position. A text of blanks only is not replaced: it
    // becomes one empty field and fails with "Too few spaces".
    if (fen.empty()) fen = startPosFEN;
    // Blanks after the last field are no field of their own.
    while (!fen.empty() && fen.back() == ' ') fen.remove_suffix(1);
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        // Every single blank separates two fields, so two blanks in a row produce an empty field
        // between them.
        size_t sp = fen.find(' ', start);
        if (sp == std::string_view::npos) {
            fields.push_back(fen.substr(start));
            break;
        }
        fields.push_back(fen.substr(start, sp - start));
        start = sp + 1;
    }
    if (fields.size() < 2) return fail("Too few spaces");
    if (fields.size() > 6) return fail("Too many spaces");

    // Digits in the placement only skip squares and clear nothing, so the squares they cover keep
    // what the template holds; it has to come with an empty board.
    POSITION pos(templ);
    if (const char* error = readPlacement(fields[0], pos)) return fail(error);

    if (fields[1] != "w" && fields[1] != "b") return fail("Invalid side");
    pos.setWhiteMove(fields[1] == "w");

    if (fields.size() > 2) {
        const std::optional<int> mask = readCastling(fields[2], pos, log);
        if (!mask) return fail("Invalid castling flags");
        pos.setCastleMask(*mask);
    }

    if (fields.size() > 3 && fields[3] != "-") {
        if (fields[3].size() != 2 || getSquare(fields[3]) < 0) return fail("Invalid en passant square");
        int ep = getSquare(fields[3]);
        // Only a square that a pawn of the side not to move has just passed over can be an
        // en-passant square; anything else would let a capture remove an arbitrary piece.
        const bool w = pos.whiteMove;
        // With White to move, e6 is 44: it must be on row 5 and empty, with a black pawn on 36,
        // which is e5. With Black to move, e3 is 20 and the white pawn must be on 28, which is e4.
        const bool rankOk = getY(ep) == (w ? 5 : 2);
        const int pawnSq = w ? ep - 8 : ep + 8;
        // The rank is tested first, which keeps pawnSq on the board when it is used as an index. A
        // well-formed square that fails is dropped, not reported as an error.
        if (!rankOk || pos.squares[ep] != P::EMPTY || pos.squares[pawnSq] != (w ? P::BPAWN : P::WPAWN))
            ep = -1;
        pos.setEpSquare(ep);
    }
    if (fields.size() > 4) {
        const std::optional<int> n = counter(fields[4]);
        if (!n) return fail("Invalid half-move clock");
        pos.halfMoveClock = *n;
    }
    if (fields.size() > 5) {
        const std::optional<int> n = counter(fields[5]);
        if (!n) return fail("Invalid move number");
        pos.fullMoveCounter = *n;
    }

    // The king counts come before the first use of the move generator, so it is only given
    // positions with one king a side.
    if (std::popcount(pos.pieceTypeBB[P::WKING]) != 1) return fail("White must have exactly one king");
    if (std::popcount(pos.pieceTypeBB[P::BKING]) != 1) return fail("Black must have exactly one king");

    // Flipping the side on a copy puts the check question to the side that has just moved. If its
    // king is attacked, the side to move could take it, so the position is refused.
    POSITION other = pos;
    other.setWhiteMove(!other.whiteMove);
    if (mg.inCheck(other)) return fail("King capture possible");

    // This comes last because it generates legal moves, which needs the finished position.
    fixupEPSquare(pos);
    return FenResult{pos, ""};
}

// Keeps the en passant square only if a pawn of the side to move has a legal move to it. After a
// white pawn goes from e2 to e4 with no black pawn on d4 or f4, e3 is cleared to -1. The moves are
// generated while the square is still set, as otherwise the capture could not be among them.
void TEXTIO::fixupEPSquare(POSITION& pos) const {
    const int ep = pos.getEpSquare();
    if (ep < 0) return;
    MoveList moves;
    mg.legalMoves(pos, moves);
    const int pawn = pos.whiteMove ? P::WPAWN : P::BPAWN;
    for (const MOVE& m : moves)
        if (m.to == ep && pos.squares[m.from] == pawn) return;
    pos.setEpSquare(-1);
}

std::string TEXTIO::toFEN(const POSITION& pos) const {
    std::string r;
    for (int y = 7; y >= 0; y--) {
        // Counts the empty squares since the last piece. It is written out before the next piece
        // and at the end of the rank, so a lone white pawn on the e-file gives "4P3".
        int run = 0;
        for (int x = 0; x < 8; x++) {
            const int p = pos.squares[orvane::getSquare(x, y)];
            if (p == P::EMPTY) {
                run++;
                continue;
            }
            if (run) r += static_cast<char>('0' + run);
            run = 0;
            // Indexed by piece number, so the letters must stay in the order of the PIECE values.
            static constexpr char letters[] = " KQRBNPkqrbnp";
            r += letters[p];
        }
        if (run) r += static_cast<char>('0' + run);
        if (y > 0) r += '/';
    }
    r += pos.whiteMove ? " w " : " b ";
    std::string castle;
    if (pos.h1Castle()) castle += 'K';
    if (pos.a1Castle()) castle += 'Q';
    if (pos.h8Castle()) castle += 'k';
    if (pos.a8Castle()) castle += 'q';
    r += castle.empty() ? "-" : castle;
    r += ' ';
    r += pos.epSquare >= 0 ? squareToString(pos.epSquare) : "-";
    r += ' ' + std::to_string(pos.halfMoveClock) + ' ' + std::to_string(pos.fullMoveCounter);
    return r;
}

std::string TEXTIO::moveToString(POSITION& pos, const MOVE& move) const {
    MoveList moves;
    mg.legalMoves(pos, moves);
    std::string r;
    const int p = pos.squares[move.from];
    const bool castling = (move.from == 4 && p == P::WKING && (move.to == 6 || move.to == 2)) ||
                          (move.from == 60 && p == P::BKING && (move.to == 62 || move.to == 58));
    if (castling) {
        r = (move.to == 6 || move.to == 62) ? "O-O" : "O-O-O";
    } else {
        const int ownPawn = pos.whiteMove ? P::WPAWN : P::BPAWN;
        r = pieceToChar(p);
        const bool isPawnMove = p == P::WPAWN || p == P::BPAWN;
        const bool capture = pos.squares[move.to] != P::EMPTY ||
                             (p == ownPawn && move.to == pos.epSquare && pos.epSquare >= 0);
        if (isPawnMove) {
            if (p == ownPawn && capture) r += static_cast<char>('a' + getX(move.from));
        } else {
            int n = 0, nf = 0, nr = 0;
            for (const MOVE& m : moves) {
                if (pos.squares[m.from] != p || m.to != move.to) continue;
                n++;
                if (getX(m.from) == getX(move.from)) nf++;
                if (getY(m.from) == getY(move.from)) nr++;
            }
            if (n >= 2) {
                if (nf < 2)
                    r += static_cast<char>('a' + getX(move.from));
                else if (nr < 2)
                    r += static_cast<char>('1' + getY(move.from));
                else {
                    r += static_cast<char>('a' + getX(move.from));
                    r += static_cast<char>('1' + getY(move.from));
                }
            }
        }
        if (capture) r += 'x';
        r += squareToString(move.to);
        if (move.promoteTo != P::EMPTY) {
            r += '=';
            r += pieceToChar(move.promoteTo);
        }
    }
    if (mg.givesCheck(pos, move)) {
        UNDOINFO undo;
        pos.makeMove(move, undo);
        MoveList replies;
        mg.legalMoves(pos, replies);
        r += replies.size == 0 ? "#" : "+";
        pos.unMakeMove(move, undo);
    }
    return r;
}

std::string TEXTIO::moveToUCIString(const MOVE& move) {
    std::string r = squareToString(move.from) + squareToString(move.to);
    switch (move.promoteTo) {
        case P::WQUEEN:
        case P::BQUEEN:
            r += 'q';
            break;
        case P::WROOK:
        case P::BROOK:
            r += 'r';
            break;
        case P::WBISHOP:
        case P::BBISHOP:
            r += 'b';
            break;
        case P::WKNIGHT:
        case P::BKNIGHT:
            r += 'n';
            break;
        default:
            break;
    }
    return r;
}

// Checks the form only and knows no position. The colour of a promotion piece comes from the
// target rank: "e7e8q" gives a white queen and "e2e1q" a black one. Five characters with a target
// on another rank are refused.
std::optional<MOVE> TEXTIO::uciStringToMove(std::string_view text) {
    if (text.size() != 4 && text.size() != 5) return std::nullopt;
    const int from = getSquare(text.substr(0, 2));
    const int to = getSquare(text.substr(2, 2));
    if (from < 0 || to < 0) return std::nullopt;
    int promoteTo = P::EMPTY;
    if (text.size() == 5) {
        bool white;
        if (getY(to) == 7)
            white = true;
        else if (getY(to) == 0)
            white = false;
        else
            return std::nullopt;
        switch (text[4]) {
            case 'q':
                promoteTo = white ? P::WQUEEN : P::BQUEEN;
                break;
            case 'r':
                promoteTo = white ? P::WROOK : P::BROOK;
                break;
            case 'b':
                promoteTo = white ? P::WBISHOP : P::BBISHOP;
                break;
            case 'n':
                promoteTo = white ? P::WKNIGHT : P::BKNIGHT;
                break;
            case ' ':
                break;
            default:
                return std::nullopt;
        }
    }
    return MOVE(from, to, promoteTo, 0);
}

// The text must parse and also match one of the legal moves; both failures give the same empty
// result.
std::optional<MOVE> TEXTIO::stringToMove(POSITION& pos, std::string_view text) const {
    const auto m = uciStringToMove(text);
    if (!m) return std::nullopt;
    MoveList moves;
    mg.legalMoves(pos, moves);
    for (const MOVE& legal : moves)
        if (legal.equalsMove(*m)) return *m;
    return std::nullopt;
}

// Only the first two characters are read, so a caller that needs an exact length tests it itself,
// as readFEN does. "e4" gives x 4 and y 3, hence 28.
int TEXTIO::getSquare(std::string_view text) {
    if (text.size() < 2) return -1;
    const int x = text[0] - 'a', y = text[1] - '1';
    if (x < 0 || x > 7 || y < 0 || y > 7) return -1;
    return 8 * y + x;
}

// The reverse of getSquare: 28 gives "e4". There is no range test, so -1 must be handled by the
// caller, as toFEN does.
std::string TEXTIO::squareToString(int sq) {
    std::string r;
    r += static_cast<char>('a' + getX(sq));
    r += static_cast<char>('1' + getY(sq));
    return r;
}

std::string TEXTIO::pieceToChar(int p) {
    // Black pieces are numbered six above their white counterparts, so this leaves one set of
    // letters for both colours. Pawns give an empty text, as short notation does not name them.
    if (p >= P::BKING) p -= 6;
    if (p == P::WPAWN) return "";
    static constexpr char letters[] = " KQRBN";
    if (p < 0 || p > 5) return "";
    return std::string(1, letters[p]);
}

std::string TEXTIO::boardDrawing(const POSITION& pos) {
    const std::string border = "+----+----+----+----+----+----+----+----+";
    std::string r = border + "\n";
    for (int y = 7; y >= 0; y--) {
        std::string line = "|";
        for (int x = 0; x < 8; x++) {
            const int p = pos.squares[orvane::getSquare(x, y)];
            const char fill = darkSquare(x, y) ? ':' : '.';
            if (p == P::EMPTY) {
                line += std::string(4, fill);
            } else {
                // A piece takes the middle two of the four characters, so a white knight on a dark
                // square is ":wN:".
                line += fill;
                line += PIECE::isWhite(p) ? 'w' : 'b';
                const std::string letter = pieceToChar(p);
                line += letter.empty() ? 'P' : letter[0];
                line += fill;
            }
            line += '|';
        }
        r += line + "\n" + border + "\n";
    }
    return r;
}

void TEXTIO::dispBoard(const POSITION& pos) const {
    if (!log.enabled()) return;
    const std::string drawing = boardDrawing(pos);
    size_t start = 0;
    while (start < drawing.size()) {
        // Every line of the drawing ends in a newline, so the search always finds one and the loop
        // stops exactly at the end.
        size_t nl = drawing.find('\n', start);
        log.line(std::string_view(drawing).substr(start, nl - start));
        start = nl + 1;
    }
}

}  // namespace orvane
