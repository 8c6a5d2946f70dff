#include "move_text.h"

#include <cctype>
#include <vector>

namespace orvane::app {

namespace {

// The text without the marks a player may or may not write: captures, checks, the promotion
// sign, dashes, annotation marks and spaces; zeros of a castling as the letter O.
std::string bare(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == 'x' || c == '+' || c == '#' || c == '=' || c == '-' || c == '!' || c == '?' || c == ' ' ||
            c == ':')
            continue;
        out += c == '0' ? 'O' : c;
    }
    if (out.ends_with("e.p.")) out.erase(out.size() - 4);
    if (out.ends_with("ep") && out.size() > 4) out.erase(out.size() - 2);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::variant<MOVE, std::string> readTypedMove(const TEXTIO& textIO, const MOVEGEN& moveGen, POSITION& pos,
                                              std::string_view text) {
    const std::string typed = bare(text);
    if (typed.empty()) return std::string("Type a move, such as e4 or Nf3");
    MoveList moves;
    moveGen.legalMoves(pos, moves);
    std::vector<MOVE> found;
    std::vector<MOVE> promotions;  // the moves of a promotion typed without its piece
    int loose = 0;                 // pieces that fit a move typed without the origin it needs
    for (int i = 0; i < moves.size; i++) {
        const MOVE& m = moves.m[i];
        const std::string san = textIO.moveToString(pos, m);
        const std::string uci = TEXTIO::moveToUCIString(m);
        const std::string sanBare = bare(san);
        // The piece letter, then origin and target: long algebraic notation.
        const std::string letter = std::isupper(static_cast<unsigned char>(san[0])) && san[0] != 'O'
                                       ? std::string(1, san[0])
                                       : std::string();
        const std::string promo =
            uci.size() > 4 ? std::string(1, static_cast<char>(std::toupper(uci[4]))) : "";
        std::string longForm = letter;
        longForm.append(uci, 0, 4);
        longForm += promo;
        if (typed == sanBare || lower(typed) == uci || typed == longForm) {
            found.push_back(m);
            continue;
        }
        if (!letter.empty() && letter != "K" && typed == letter + uci.substr(2, 2)) loose++;
        if (!promo.empty()) {
            const std::string sanNoPiece = sanBare.substr(0, sanBare.size() - 1);
            if (typed == sanNoPiece || lower(typed) == uci.substr(0, 4)) promotions.push_back(m);
        }
    }
    if (found.size() == 1) return found.front();
    std::string reason(text);
    if (found.size() > 1 || loose > 1) return reason.append(" fits more than one move");
    if (!promotions.empty()) return "Say which piece the pawn becomes, such as " + reason.append("=Q");
    return reason.append(" is not a legal move here");
}

}  // namespace orvane::app
