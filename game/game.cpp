/*
 * Runs one chess game from text: input is tried as a command first and then as a move in the
 * current position. The position, the two players and four parallel lists (moves, positions before
 * them, undo data, draw offers) are the shared state, and currentMove marks how much of the lists
 * has been played. Entries from currentMove on are the redo line, which the next new move cuts
 * off. Draw claims, the score text and the history are worked out by taking moves back on copies
 * of the position, so the lists and the position must stay in step.
 */
#include "game.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

#include "perft.h"

namespace orvane {

namespace {

// The argument of a command: the text after the first blank, or the whole text.
std::string_view argument(std::string_view text) {
    // A text without a blank comes back whole: a bare "time" yields "time", which is no number,
    // and a bare "book" is neither on nor off.
    const size_t blank = text.find(' ');
    return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

// The integer at the start of the text (leading blanks, optional sign, decimal digits),
// saturated to the int range; none when the text does not begin with a number.
std::optional<int> leadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') i++;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        v = v * 10 + (text[i] - '0');
        if (v > INT_MAX) v = INT_MAX + 1LL;  // saturate, keeping room for INT_MIN
    }
    // For -2147483648 v ends one above INT_MAX and gives INT_MIN exactly; larger magnitudes
    // saturate to the same value.
    if (neg) return v > INT_MAX ? INT_MIN : static_cast<int>(-v);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

}  // namespace

GAME::GAME(const TEXTIO& textIO, MOVEGEN& moveGen, EVALUATE& evaluate, Clock rtime)
    : pos(*textIO.readFEN(TEXTIO::startPosFEN).pos),
      textIO(textIO),
      moveGen(moveGen),
      evaluate(evaluate),
      rtime(std::move(rtime)) {}

void GAME::CreaGame(std::unique_ptr<PLAYER> white, std::unique_ptr<PLAYER> black) {
    // The players must be in place before "new", which clears their tables and may swap them.
    whitePlayer = std::move(white);
    blackPlayer = std::move(black);
    handleCommand("new");
}

bool GAME::processString(std::string_view text) {
    if (handleCommand(text)) return true;
    // Once the game has ended, moves are refused, while commands such as undo or new still work.
    if (getGameState() != GAMESTATE::ALIVE) return false;
    const std::optional<MOVE> m = textIO.stringToMove(pos, text);
    if (!m) return false;
    playMove(*m);
    return true;
}

// The move is not checked here, so callers pass one that the parser accepted for pos.
void GAME::playMove(const MOVE& move) {
    POSITION before = pos;
    UNDOINFO ui;
    pos.makeMove(move, ui);
    textIO.fixupEPSquare(pos);
    const size_t n = static_cast<size_t>(currentMove);
    // Cuts off the redo line: with five moves played and two taken back, n is 3, and the lists
    // hold four entries after the pushes.
    moveList.resize(n);
    hist.erase(hist.begin() + n, hist.end());
    uiInfoList.resize(n);
    drawOfferList.resize(n);
    moveList.push_back(move);
    hist.push_back(std::move(before));
    uiInfoList.push_back(ui);
    // An offer made beforehand travels with this move, where the opponent finds it through
    // haveDrawOffer; clearing the flag keeps it off the following move.
    drawOfferList.push_back(pendingDrawOffer);
    pendingDrawOffer = false;
    currentMove++;
}

// True means the text was recognised, even if it had no effect, as with a resignation after the
// end; false lets processString try it as a move.
bool GAME::handleCommand(std::string_view text) {
    if (text == "help" || text == "list" || text == "getpos") return true;
    if (text == "new") {
        newGame();
        return true;
    }
    if (text == "undo") {
        undoMove();
        return true;
    }
    if (text == "redo") {
        redoMove();
        return true;
    }
    if (text == "swap" || text == "go") {
        swapPlayers();
        return true;
    }
    if (text == "resign") {
        if (getGameState() == GAMESTATE::ALIVE)
            resignState = pos.whiteMove ? GAMESTATE::RESIGN_WHITE : GAMESTATE::RESIGN_BLACK;
        return true;
    }
    if (text.starts_with("setpos ")) {
        // The text is parsed before anything is reset, so a bad position leaves the running game
        // as it was.
        FenResult r = textIO.readFEN(argument(text));
        if (r) {
            newGame();
            // This must follow newGame, which puts the start position into pos. The players are
            // then checked again, because the side to move may differ.
            pos = std::move(*r.pos);
            activateHumanPlayer();
        }
        return true;
    }
    if (text.starts_with("draw ")) {
        if (getGameState() == GAMESTATE::ALIVE) return handleDraw(argument(text));
        return true;
    }
    if (text.starts_with("book")) {
        const std::string_view arg = argument(text);
        if (arg != "on" && arg != "off") return false;
        for (PLAYER* p : {whitePlayer.get(), blackPlayer.get()})
            if (p) p->useBook(arg == "on");
        return true;
    }
    if (text.starts_with("time")) {
        // A text that is no number changes nothing; a negative time means no time at all.
        if (const std::optional<int> t = leadingInt(argument(text))) {
            const int ms = std::max(0, *t);
            for (PLAYER* p : {whitePlayer.get(), blackPlayer.get()})
                if (p) p->timeLimit(ms, ms, false);
        }
        return true;
    }
    if (text.starts_with("perft ")) {
        countPerft(std::clamp(leadingInt(argument(text)).value_or(0), 0, maxPerftDepth));
        return true;
    }
    return false;
}

// Counts depth by depth up to the depth asked for. The tree's growth from one depth to the
// next is about that of the depth before, so the leaf count of the next depth is estimated
// as last * last / previous, and the count stops before a depth estimated past the limit.
void GAME::countPerft(int depth) {
    POSITION p = pos;
    perftDepth = 0;
    perftNodes = 1;
    perftMillis = 0;
    perftEstimate = 0;
    uint64_t previous = 1;
    while (perftDepth < depth) {
        // Counts of 20 and 400 predict 400 * 400 / 20 = 8000 for the next depth. The divisor is
        // never 0, since a count of 0 ends the loop.
        const double estimate =
            static_cast<double>(perftNodes) * static_cast<double>(perftNodes) / static_cast<double>(previous);
        if (perftDepth >= 1 && estimate > static_cast<double>(maxPerftNodes)) {
            // A double beyond the uint64_t range has no defined conversion, so large estimates are
            // capped first.
            perftEstimate = estimate >= 1e19 ? UINT64_MAX : static_cast<uint64_t>(estimate);
            return;
        }
        const double t0 = rtime();
        const uint64_t n = perft(moveGen, p, perftDepth + 1);
        // Holds the time of the latest depth alone, not the sum over all depths.
        perftMillis = rtime() - t0;
        previous = perftNodes;
        perftNodes = n;
        perftDepth++;
        if (n == 0) {
            // No moves: every deeper count is 0 too.
            perftDepth = depth;
            return;
        }
    }
}

void GAME::undoMove() {
    if (currentMove == 0) return;
    // Only the index moves back; the lists keep the move so that redo can replay it.
    currentMove--;
    pos.unMakeMove(moveList[currentMove], uiInfoList[currentMove]);
    pendingDrawOffer = false;
    drawState = GAMESTATE::ALIVE;
    drawStateMoveStr.reset();
    resignState = GAMESTATE::ALIVE;
    // The side to move has changed, so exchanging the players leaves the same player on turn as
    // before the undo.
    swapPlayers();
}

void GAME::redoMove() {
    if (currentMove >= static_cast<int>(moveList.size())) return;
    pos.makeMove(moveList[currentMove], uiInfoList[currentMove]);
    // The same fix-up as when the move was first played, so the replayed position equals
    // the one that was taken back (en-passant square and hash key included).
    textIO.fixupEPSquare(pos);
    currentMove++;
    pendingDrawOffer = false;
    swapPlayers();
}

void GAME::newGame() {
    moveList.clear();
    hist.clear();
    uiInfoList.clear();
    drawOfferList.clear();
    currentMove = 0;
    pendingDrawOffer = false;
    drawState = GAMESTATE::ALIVE;
    drawStateMoveStr.reset();
    resignState = GAMESTATE::ALIVE;
    // Has to precede activateHumanPlayer, which looks at the side to move.
    pos = *textIO.readFEN(TEXTIO::startPosFEN).pos;
    for (PLAYER* p : {whitePlayer.get(), blackPlayer.get()})
        if (p) p->clearTT();
    activateHumanPlayer();
    evaluate.ClearHash();
}

void GAME::swapPlayers() { std::swap(whitePlayer, blackPlayer); }

void GAME::activateHumanPlayer() {
    const PLAYER* toMove = pos.whiteMove ? whitePlayer.get() : blackPlayer.get();
    // If a computer player is on turn the two change sides, so against a human the human moves
    // first.
    if (toMove && !toMove->isHumanPlayer()) swapPlayers();
}

bool GAME::claimHolds(bool repetition, const std::optional<MOVE>& move) const {
    // The position to judge: after the claimed move if there is one, else the current one.
    POSITION first = pos;
    UNDOINFO ui;
    if (move) first.makeMove(*move, ui);
    // The clock counts half-moves, so 100 stands for fifty moves by each side.
    if (!repetition) return first.halfMoveClock >= 100;
    // Counted against itself, the current position and every earlier position of the line.
    int count = 1;
    // With a claimed move, pos is itself an earlier position and is compared here, as the loop
    // starts one move further back.
    if (move) count += pos.drawRuleEquals(first);
    POSITION p = pos;
    for (int i = currentMove - 1; i >= 0; i--) {
        p.unMakeMove(moveList[i], uiInfoList[i]);
        count += p.drawRuleEquals(first);
    }
    return count >= 3;
}

bool GAME::handleDraw(std::string_view s) {
    if (s.starts_with("rep") || s.starts_with("50")) {
        const bool rep = s.starts_with("rep");
        const size_t blank = s.find(' ');
        std::string_view ms = blank == std::string_view::npos ? std::string_view() : s.substr(blank + 1);
        if (ms.starts_with("50 ")) ms.remove_prefix(3);
        std::optional<MOVE> m;
        if (!ms.empty()) m = textIO.stringToMove(pos, ms);

        if (claimHolds(rep, m)) {
            // The claimed move is not played: the game ends in the current position and the move
            // is kept only as text for the state string.
            drawState = rep ? GAMESTATE::DRAW_REP : GAMESTATE::DRAW_50;
            if (m)
                drawStateMoveStr = textIO.moveToString(pos, *m);
            else
                drawStateMoveStr.reset();
        } else {
            // A claim that does not hold turns into a draw offer. The flag is set before playMove,
            // which records it with the move; without a move it waits for the next one.
            pendingDrawOffer = true;
            if (m) playMove(*m);
        }
        return true;
    }
    if (s.starts_with("offer ")) {
        pendingDrawOffer = true;
        if (const std::optional<MOVE> m = textIO.stringToMove(pos, argument(s))) playMove(*m);
        return true;
    }
    if (s == "accept") {
        // Counts only if the last move played carried an offer; otherwise the command is accepted
        // without effect.
        if (haveDrawOffer()) drawState = GAMESTATE::DRAW_AGREE;
        return true;
    }
    return false;
}

bool GAME::insufficientMaterial(const POSITION& p) {
    using P = PIECE;
    const U64* bb = p.pieceTypeBB;
    if (bb[P::WQUEEN] | bb[P::BQUEEN] | bb[P::WROOK] | bb[P::BROOK] | bb[P::WPAWN] | bb[P::BPAWN])
        return false;
    const U64 bishops = bb[P::WBISHOP] | bb[P::BBISHOP];
    const U64 knights = bb[P::WKNIGHT] | bb[P::BKNIGHT];
    // Bare kings or a single minor piece on the whole board.
    if (std::popcount(bishops) + std::popcount(knights) <= 1) return true;
    // Any number of bishops, whoever owns them, cannot mate if they all stand on squares of one
    // colour.
    if (knights == 0 && ((bishops & BITBOARD::maskDarkSq) == 0 || (bishops & BITBOARD::maskLightSq) == 0))
        return true;
    return false;
}

int GAME::getGameState() const {
    POSITION p = pos;
    MoveList* list = moveGen.getMoveListObj();
    moveGen.legalMoves(p, *list);
    // The size is read before the list goes back to the generator, which may hand it out again.
    const bool noMoves = list->size == 0;
    moveGen.returnMoveList(list);
    if (noMoves) {
        if (moveGen.inCheck(p)) return p.whiteMove ? GAMESTATE::BLACK_MATE : GAMESTATE::WHITE_MATE;
        return p.whiteMove ? GAMESTATE::WHITE_STALEMATE : GAMESTATE::BLACK_STALEMATE;
    }
    // Results on the board come before a resignation, and a resignation before a claimed or agreed
    // draw.
    if (insufficientMaterial(p)) return GAMESTATE::DRAW_NO_MATE;
    if (resignState != GAMESTATE::ALIVE) return resignState;
    return drawState;
}

std::string GAME::getGameStateString() const {
    const int state = getGameState();
    std::string s = GAMESTATE::message(state);
    if ((state == GAMESTATE::DRAW_REP || state == GAMESTATE::DRAW_50) && drawStateMoveStr)
        s += " [" + *drawStateMoveStr + "]";
    return s;
}

bool GAME::haveDrawOffer() const { return currentMove > 0 && drawOfferList[currentMove - 1]; }

POSITION GAME::startPosition() const {
    POSITION p = pos;
    // Leads back to the position the game was set up with, which need not be the standard start.
    for (int i = currentMove - 1; i >= 0; i--) p.unMakeMove(moveList[i], uiInfoList[i]);
    return p;
}

std::string GAME::GetPGN() const {
    POSITION p = startPosition();

    std::string out, whiteHalf;
    bool haveWhite = false;
    int whiteCounter = 0;
    for (int i = 0; i < currentMove; i++) {
        // The text is made before the move is, because the notation depends on the position it is
        // played from.
        std::string s = textIO.moveToString(p, moveList[i]);
        if (drawOfferList[i]) s += " (d)";
        if (p.whiteMove) {
            whiteHalf = std::move(s);
            whiteCounter = p.fullMoveCounter;
            haveWhite = true;
        } else {
            // White's half waits for Black's reply so both share a line; a game set up with Black
            // to move starts with "..." in its place.
            out +=
                std::to_string(p.fullMoveCounter) + ". " + (haveWhite ? whiteHalf : "...") + " " + s + " \n";
            haveWhite = false;
        }
        UNDOINFO ui;
        p.makeMove(moveList[i], ui);
    }
    if (haveWhite) out += std::to_string(whiteCounter) + ". " + whiteHalf + "  \n";
    const std::string result = GAMESTATE::result(getGameState());
    if (result != "*") out += result;
    return out;
}

std::vector<POSITION> GAME::getHistory() const {
    std::vector<POSITION> list;
    POSITION p = pos;
    // Stops at a clock of 0, since no position before a capture or pawn move can recur. With a
    // clock of 3 and enough moves played, the list gets the three positions before the current
    // one.
    for (int i = currentMove - 1; i >= 0 && p.halfMoveClock != 0; i--) {
        p.unMakeMove(moveList[i], uiInfoList[i]);
        list.push_back(p);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

}  // namespace orvane
