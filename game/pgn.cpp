#include "pgn.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "excerpt.h"
#include "gamestate.h"

namespace orvane {

namespace {

// Compares the characters itself: std::isspace depends on the locale and must not be given a
// negative char, which bytes above 127 can be.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isResult(std::string_view s) { return s == "1-0" || s == "0-1" || s == "1/2-1/2" || s == "*"; }

// The result is a view into the caller's text and lives no longer than that text; blanks alone
// give an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A plain FEN starts with a placement field: piece letters, digits and at least one '/'.
// No PGN starts that way (tags start with '[', moves with a number or a move).
bool looksLikeFEN(std::string_view text) {
    bool slash = false;
    for (const char c : text) {
        // Only the first field is judged. "1/2-1/2" has slashes too but fails on its '-', so a
        // result mark is not mistaken for a position.
        if (isSpace(c)) break;
        if (c == '/') {
            slash = true;
        } else if (std::string_view("pnbrqkPNBRQK12345678").find(c) == std::string_view::npos) {
            return false;
        }
    }
    // Without the slash test an empty text or a first word such as "12" would pass as a position.
    return slash;
}

// A FEN of at most six fields. Line breaks and runs of blanks (as pasting may leave) count as
// one blank; the FEN reader itself would ignore fields after the sixth.
FenResult readWholeFEN(const TEXTIO& textIO, std::string_view text) {
    std::string fen;
    for (const char c : trim(text)) {
        if (!isSpace(c)) {
            // After trim the first character is no blank, so fen holds something by the time
            // back() is asked below.
            fen += c;
        } else if (fen.back() != ' ') {
            fen += ' ';
        }
    }
    // Six fields are parted by five blanks, so a sixth blank means a seventh field.
    if (std::count(fen.begin(), fen.end(), ' ') > 5) return FenResult{std::nullopt, "Too many fields"};
    return textIO.readFEN(fen);
}

// "Move 12. Nf3" for white's move, "Move 12... Nf6" for black's.
std::string moveLabel(const POSITION& pos, std::string_view token) {
    return "Move " + std::to_string(pos.fullMoveCounter) + (pos.whiteMove ? ". " : "... ") + excerpt(token);
}

// Piece letter of SAN (upper case) to the white piece code; pawn for anything else.
int sanPiece(char c) {
    // Upper case alone counts, since a small 'b' in SAN is the b-file: "bxc3" is a pawn move,
    // "Bxc3" a bishop move.
    switch (c) {
        case 'K':
            return PIECE::WKING;
        case 'Q':
            return PIECE::WQUEEN;
        case 'R':
            return PIECE::WROOK;
        case 'B':
            return PIECE::WBISHOP;
        case 'N':
            return PIECE::WKNIGHT;
        default:
            return PIECE::WPAWN;
    }
}

// The promotion piece as its white code, from either case of letter. EMPTY marks a letter that no
// pawn can become, such as 'K', and sanToMove refuses on it.
int promotionPiece(char c) {
    switch (c) {
        case 'Q':
        case 'q':
            return PIECE::WQUEEN;
        case 'R':
        case 'r':
            return PIECE::WROOK;
        case 'B':
        case 'b':
            return PIECE::WBISHOP;
        case 'N':
        case 'n':
            return PIECE::WKNIGHT;
        default:
            return PIECE::EMPTY;
    }
}

bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }

// Walks the text keeping the line number for messages.
class Scanner {
public:
    // Keeps a view, not a copy: the text must outlive the scanner, and the slices point into it as
    // well.
    explicit Scanner(std::string_view text) : text(text) {}

    bool atEnd() const { return i >= text.size(); }
    // Must not be called at the end of the text; callers test atEnd first.
    char peek() const { return text[i]; }
    int line() const { return line_; }
    void advance() {
        // The count rises as the newline is passed, so a newline still belongs to the line it
        // ends, and "\r\n" counts once.
        if (text[i] == '\n') line_++;
        i++;
    }
    void skipSpace() {
        while (!atEnd() && isSpace(peek())) advance();
    }
    bool atLineStart() const { return i == 0 || text[i - 1] == '\n'; }
    // Stops on the newline without passing it; the caller's loop then takes it like another
    // character.
    void skipLine() {
        while (!atEnd() && peek() != '\n') advance();
    }
    // From an opening '{' to its '}'; false when the text ends first.
    bool skipBraceComment() {
        advance();
        while (!atEnd() && peek() != '}') advance();
        if (atEnd()) return false;
        advance();
        return true;
    }
    std::size_t pos() const { return i; }
    std::string_view slice(std::size_t from) const { return text.substr(from, i - from); }

private:
    std::string_view text;
    std::size_t i = 0;
    int line_ = 1;
};

std::string lineMsg(int line, const std::string& what) {
    return "Line " + std::to_string(line) + ": " + what;
}

// Skips blanks, comments and escape lines; an error message when a comment is not closed.
std::optional<std::string> skipFiller(Scanner& sc) {
    for (;;) {
        // Blanks and comments can follow each other in any number, hence the loop. The first
        // character that is neither is left unread for the caller.
        sc.skipSpace();
        if (sc.atEnd()) return std::nullopt;
        const char c = sc.peek();
        if (c == '{') {
            // Noted before skipping, since an unclosed comment runs to the end of the text and the
            // message must name where it began.
            const int line = sc.line();
            if (!sc.skipBraceComment())
                return lineMsg(line, "the comment {...} that starts here is not closed");
        } else if (c == ';' || (c == '%' && sc.atLineStart())) {
            // A '%' gets here only at the start of a line; elsewhere it ends the filler.
            sc.skipLine();
        } else {
            return std::nullopt;
        }
    }
}

// A variation, from its '(' to the matching ')', nested ones and comments included.
std::optional<std::string> skipVariation(Scanner& sc) {
    const int line = sc.line();
    int depth = 0;
    while (!sc.atEnd()) {
        const char c = sc.peek();
        // Comments are passed as a whole, so a ')' inside one does not close the variation.
        if (c == '{') {
            const int commentLine = sc.line();
            if (!sc.skipBraceComment())
                return lineMsg(commentLine, "the comment {...} that starts here is not closed");
            continue;
        }
        if (c == ';') {
            sc.skipLine();
            continue;
        }
        // Steps over the character before judging it, so on success the scanner stands behind the
        // closing ')'.
        sc.advance();
        if (c == '(') {
            // For "(a (b) c)" the depth runs 1, 2, 1, 0, and the last ')' ends the skip.
            depth++;
        } else if (c == ')' && --depth == 0) {
            return std::nullopt;
        }
    }
    return lineMsg(line, "the variation (...) that starts here is not closed");
}

// [Name "value"]; the scanner stands on the '['.
std::optional<std::string> readTag(Scanner& sc, std::pair<std::string, std::string>& tag) {
    const int line = sc.line();
    const std::string bad = "a tag must read [Name \"value\"]";
    sc.advance();
    while (!sc.atEnd() && (sc.peek() == ' ' || sc.peek() == '\t')) sc.advance();
    const std::size_t nameStart = sc.pos();
    while (!sc.atEnd()) {
        const char c = sc.peek();
        const bool nameChar =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!nameChar) break;
        sc.advance();
    }
    tag.first = std::string(sc.slice(nameStart));
    while (!sc.atEnd() && (sc.peek() == ' ' || sc.peek() == '\t')) sc.advance();
    if (tag.first.empty() || sc.atEnd() || sc.peek() != '"') {
        return lineMsg(line, sc.atEnd() ? "the tag that starts here is not closed" : bad);
    }
    sc.advance();
    tag.second.clear();
    for (;;) {
        // A value must end on its own line; otherwise a forgotten quote would swallow the text up
        // to the next one.
        if (sc.atEnd() || sc.peek() == '\n') return lineMsg(line, "the tag that starts here is not closed");
        const char c = sc.peek();
        sc.advance();
        if (c == '"') break;
        // Undoes escapeTagValue: an escaped quote or backslash gives the plain character. A
        // backslash before another character is kept as it stands.
        if (c == '\\' && !sc.atEnd() && (sc.peek() == '"' || sc.peek() == '\\')) {
            tag.second += sc.peek();
            sc.advance();
        } else {
            tag.second += c;
        }
    }
    while (!sc.atEnd() && (sc.peek() == ' ' || sc.peek() == '\t')) sc.advance();
    if (sc.atEnd() || sc.peek() == '\n') return lineMsg(line, "the tag that starts here is not closed");
    if (sc.peek() != ']') return lineMsg(line, bad);
    sc.advance();
    return std::nullopt;
}

// Characters that end a movetext token.
bool endsToken(char c) {
    // The dot is not among them, so "12.e4" comes as one token and read splits it.
    return isSpace(c) || std::string_view("{}()[];$").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> PgnGame::tag(std::string_view name) const {
    // The comparison heeds case, so "fen" does not find a FEN tag.
    for (const auto& [n, v] : tags) {
        if (n == name) return v;
    }
    return std::nullopt;
}

std::string PGN::dateTag(int year, int month, int day) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", year, month, day);
    return buf;
}

std::string PGN::escapeTagValue(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n' || c == '\r' || c == '\t') {
            // readTag refuses a line break inside a value, so one written out as it is could not
            // be read back.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string PGN::write(const POSITION& start, const std::vector<MOVE>& moves, std::string_view result,
                       const PgnTags& tags) const {
    return write(start, moves, result, tags, {});
}

std::string PGN::write(const POSITION& start, const std::vector<MOVE>& moves, std::string_view result,
                       const PgnTags& tags, const std::vector<PgnMoveNote>& notes) const {
    const std::string res = isResult(result) ? std::string(result) : "*";
    const std::string fen = textIO.toFEN(start);

    std::string out;
    auto addTag = [&](const std::string& name, std::string_view value) {
        out += "[" + name + " \"" + escapeTagValue(value) + "\"]\n";
    };
    addTag("Event", tags.event);
    addTag("Site", tags.site);
    addTag("Date", tags.date);
    addTag("Round", tags.round);
    addTag("White", tags.white);
    addTag("Black", tags.black);
    addTag("Result", res);
    if (fen != TEXTIO::startPosFEN) {
        addTag("SetUp", "1");
        addTag("FEN", fen);
    }
    for (const auto& [name, value] : tags.extra) addTag(name, value);
    out += "\n";

    std::string line;
    auto addToken = [&](const std::string& token) {
        if (!line.empty() && line.size() + 1 + token.size() > maxLineLength) {
            out += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += token;
    };
    // A black move after a comment or variation is numbered again, as at the start.
    bool numberBlack = true;
    POSITION p = start;
    for (std::size_t i = 0; i < moves.size(); i++) {
        if (p.whiteMove) {
            addToken(std::to_string(p.fullMoveCounter) + ".");
        } else if (numberBlack) {
            addToken(std::to_string(p.fullMoveCounter) + "...");
        }
        numberBlack = false;
        const POSITION before = p;
        addToken(textIO.moveToString(p, moves[i]));
        UNDOINFO ui;
        p.makeMove(moves[i], ui);
        textIO.fixupEPSquare(p);
        if (i >= notes.size()) continue;
        const PgnMoveNote& note = notes[i];
        for (const int nag : note.nags) addToken(std::string(1, '$').append(std::to_string(nag)));
        if (!note.comment.empty()) {
            // A '}' would end the comment early.
            std::string c = note.comment;
            std::replace(c.begin(), c.end(), '}', ')');
            addToken("{" + c + "}");
            numberBlack = true;
        }
        if (!note.variation.empty()) {
            POSITION v = before;
            std::string first = "(";
            for (std::size_t k = 0; k < note.variation.size(); k++) {
                if (v.whiteMove) {
                    addToken(first + std::to_string(v.fullMoveCounter) + ".");
                } else if (k == 0) {
                    addToken(first + std::to_string(v.fullMoveCounter) + "...");
                }
                first.clear();
                std::string san = textIO.moveToString(v, note.variation[k]);
                if (k + 1 == note.variation.size()) san += ")";
                addToken(first + san);
                UNDOINFO vui;
                v.makeMove(note.variation[k], vui);
                textIO.fixupEPSquare(v);
            }
            numberBlack = true;
        }
    }
    addToken(res);
    out += line + "\n";
    return out;
}

std::string PGN::write(const GAME& game, const PgnTags& tags) const {
    // Entries from currentMove on were taken back and stay out of the text.
    const std::vector<MOVE> played(game.moveList.begin(), game.moveList.begin() + game.currentMove);
    return write(game.startPosition(), played, GAMESTATE::result(game.getGameState()), tags);
}

std::optional<MOVE> PGN::sanToMove(POSITION& pos, std::string_view san, std::string* why) const {
    auto refuse = [&](const char* reason) -> std::optional<MOVE> {
        if (why) *why = reason;
        return std::nullopt;
    };
    std::string_view s = san;
    while (!s.empty() && std::string_view("+#!?").find(s.back()) != std::string_view::npos)
        s.remove_suffix(1);
    if (s.empty()) return refuse(notANotation);

    const int colourOffset = pos.whiteMove ? 0 : 6;
    const MoveList legal = moveGen.legalMoves(pos);

    const bool shortCastle = s == "O-O" || s == "0-0";
    const bool longCastle = s == "O-O-O" || s == "0-0-0";
    if (shortCastle || longCastle) {
        for (const MOVE& m : legal) {
            if (pos.getPiece(m.from) == PIECE::WKING + colourOffset &&
                m.to == m.from + (shortCastle ? 2 : -2)) {
                return m;
            }
        }
        return refuse("castling to that side is not possible here");
    }

    int piece = PIECE::WPAWN;
    if (std::string_view("KQRBN").find(s.front()) != std::string_view::npos) {
        piece = sanPiece(s.front());
        s.remove_prefix(1);
    }
    int promo = PIECE::EMPTY;
    if (const std::size_t eq = s.find('='); eq != std::string_view::npos) {
        if (piece != PIECE::WPAWN || eq + 2 != s.size() || promotionPiece(s[eq + 1]) == PIECE::EMPTY) {
            return refuse(notANotation);
        }
        promo = promotionPiece(s[eq + 1]);
        s = s.substr(0, eq);
    } else if (piece == PIECE::WPAWN && !s.empty() &&
               std::string_view("QRBN").find(s.back()) != std::string_view::npos) {
        promo = promotionPiece(s.back());
        s.remove_suffix(1);
    }
    if (s.size() < 2 || !isFile(s[s.size() - 2]) || !isRank(s.back())) return refuse(notANotation);
    const int to = TEXTIO::getSquare(s.substr(s.size() - 2));
    s.remove_suffix(2);
    bool capture = false;
    if (!s.empty() && (s.back() == 'x' || s.back() == ':')) {
        capture = true;
        s.remove_suffix(1);
    }
    int fromFile = -1, fromRank = -1;
    if (s.size() == 2 && isFile(s[0]) && isRank(s[1])) {
        fromFile = s[0] - 'a';
        fromRank = s[1] - '1';
    } else if (s.size() == 1 && isFile(s[0])) {
        fromFile = s[0] - 'a';
    } else if (s.size() == 1 && isRank(s[0])) {
        fromRank = s[0] - '1';
    } else if (!s.empty()) {
        return refuse(notANotation);
    }
    if (piece == PIECE::WPAWN && fromRank >= 0) return refuse(notANotation);

    const int mover = piece + colourOffset;
    const int promoteTo = promo == PIECE::EMPTY ? PIECE::EMPTY : promo + colourOffset;
    std::optional<MOVE> found;
    int matches = 0;
    bool promotionMissing = false;
    for (const MOVE& m : legal) {
        if (m.to != to || pos.getPiece(m.from) != mover) continue;
        if (fromFile >= 0 && getX(m.from) != fromFile) continue;
        if (piece == PIECE::WPAWN && fromFile < 0 && getX(m.from) != getX(to))
            continue;  // a capture names its file
        if (fromRank >= 0 && getY(m.from) != fromRank) continue;
        if (m.promoteTo != promoteTo) {
            if (promo == PIECE::EMPTY) promotionMissing = true;
            continue;
        }
        matches++;
        found = m;
    }
    if (matches == 0) {
        if (promotionMissing)
            return refuse("a pawn reaching the last rank needs the piece it becomes (=Q, =R, =B or =N)");
        return refuse("no legal move matches it");
    }
    if (matches > 1) return refuse("more than one legal move matches it");
    const bool takes = pos.getPiece(to) != PIECE::EMPTY || (piece == PIECE::WPAWN && to == pos.getEpSquare());
    if (capture && !takes) return refuse("it is written as a capture but takes nothing");
    if (piece == PIECE::WPAWN && fromFile >= 0 && !takes) return refuse(notANotation);
    return found;
}

PgnReadResult PGN::read(std::string_view text) const {
    auto refuse = [](std::string why) { return PgnReadResult{std::nullopt, std::move(why)}; };
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark from some editors
    const std::string_view trimmed = trim(text);
    if (trimmed.empty()) return refuse("The text holds no game and no position");

    if (looksLikeFEN(trimmed)) {
        FenResult r = readWholeFEN(textIO, trimmed);
        if (!r) return refuse("Not a position: " + r.error);
        PgnGame g{{}, textIO.toFEN(*r.pos), *r.pos, *r.pos};
        g.fromFEN = true;
        return PgnReadResult{std::move(g), ""};
    }

    Scanner sc(text);
    std::vector<std::pair<std::string, std::string>> tags;
    std::set<std::string> tagNames;
    for (;;) {
        if (auto err = skipFiller(sc)) return refuse(*err);
        if (sc.atEnd() || sc.peek() != '[') break;
        const int line = sc.line();
        std::pair<std::string, std::string> tag;
        if (auto err = readTag(sc, tag)) return refuse(*err);
        if (!tagNames.insert(tag.first).second)
            return refuse(lineMsg(line, "the tag " + excerpt(tag.first) + " is given twice"));
        tags.push_back(std::move(tag));
    }
    auto tagValue = [&](std::string_view name) -> std::optional<std::string> {
        for (const auto& [n, v] : tags) {
            if (n == name) return v;
        }
        return std::nullopt;
    };

    std::string startFEN = TEXTIO::startPosFEN;
    if (const auto fenTag = tagValue("FEN")) {
        if (trim(*fenTag).empty()) return refuse("The FEN tag is empty");
        FenResult r = readWholeFEN(textIO, trim(*fenTag));
        if (!r) return refuse("The FEN tag is not a position: " + r.error);
        startFEN = textIO.toFEN(*r.pos);
    }
    const auto resultTag = tagValue("Result");
    if (resultTag && !isResult(*resultTag)) {
        return refuse("The Result tag \"" + excerpt(*resultTag) + "\" is none of 1-0, 0-1, 1/2-1/2 and *");
    }

    FenResult startRead = textIO.readFEN(startFEN);
    PgnGame g{std::move(tags), startFEN, *startRead.pos, *startRead.pos};
    std::optional<std::string> result;
    while (!result) {
        if (auto err = skipFiller(sc)) return refuse(*err);
        if (sc.atEnd()) break;
        const int line = sc.line();
        const char c = sc.peek();
        if (c == '(') {
            if (auto err = skipVariation(sc)) return refuse(*err);
            continue;
        }
        if (c == ')') return refuse(lineMsg(line, "a ')' without its '('"));
        if (c == '}') return refuse(lineMsg(line, "a '}' without its '{'"));
        if (c == '[') return refuse(lineMsg(line, "a tag after the moves have begun"));
        if (c == '$') {
            sc.advance();
            const std::size_t from = sc.pos();
            while (!sc.atEnd() && sc.peek() >= '0' && sc.peek() <= '9') sc.advance();
            if (sc.pos() == from) return refuse(lineMsg(line, "a '$' without the number of its annotation"));
            continue;
        }
        const std::size_t from = sc.pos();
        while (!sc.atEnd() && !endsToken(sc.peek())) sc.advance();
        std::string_view token = sc.slice(from);
        if (isResult(token)) {
            result = std::string(token);
            break;
        }
        // A move number ("12.", "12...", "12") may be glued to the move after it ("12.e4").
        if (token.front() >= '1' && token.front() <= '9') {
            std::size_t digits = 0;
            while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') digits++;
            std::size_t k = digits;
            while (k < token.size() && token[k] == '.') k++;
            if (k == token.size() || k > digits) token.remove_prefix(k);
        } else if (token.find_first_not_of('.') == std::string_view::npos || token == "e.p.") {
            token = {};  // the dots of "12 ..." standing alone, or an en-passant remark
        }
        if (token.empty()) continue;
        std::string why;
        const std::optional<MOVE> m = sanToMove(g.last, token, &why);
        if (!m) return refuse(lineMsg(line, moveLabel(g.last, token) + ": " + why));
        g.san.push_back(textIO.moveToString(g.last, *m));
        g.moves.push_back(*m);
        UNDOINFO ui;
        g.last.makeMove(*m, ui);
        textIO.fixupEPSquare(g.last);
    }
    if (!result) {
        return refuse("The moves end without a result (1-0, 0-1, 1/2-1/2 or *): the text may be cut short");
    }
    if (resultTag && *resultTag != *result) {
        return refuse("The result " + *result + " after the moves differs from the Result tag " +
                      excerpt(*resultTag));
    }
    if (auto err = skipFiller(sc)) return refuse(*err);
    if (!sc.atEnd()) return refuse(lineMsg(sc.line(), "text after the result; only one game can be read"));
    g.result = *result;
    return PgnReadResult{std::move(g), ""};
}

}  // namespace orvane
