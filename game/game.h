// One game of chess: the position, the two players, the line of played moves with undo
// and redo, draw offers and claims, resignation and the decision whether and how the game
// has ended. Everything that changes a game goes through processString.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate.h"
#include "gamestate.h"
#include "movegen.h"
#include "player.h"
#include "position.h"
#include "services.h"
#include "textio.h"

namespace orvane {

class GAME {
public:
    // "perft" counts at most this deep, and never a depth whose leaf count, estimated from
    // the depths below it, would pass maxPerftNodes: a busy position reaches billions of
    // leaves at depth 6 (a minute of counting), an ordinary one a few hundred million.
    static constexpr int maxPerftDepth = 6;
    static constexpr uint64_t maxPerftNodes = 500'000'000;

    GAME(const TEXTIO& textIO, MOVEGEN& moveGen, EVALUATE& evaluate, Clock rtime);
    GAME(const GAME&) = delete;
    GAME& operator=(const GAME&) = delete;

    // Invariants: the four lists have one length; 0 <= currentMove <= that length; pos is
    // the first position with moves 0..currentMove-1 played. Entries from currentMove on
    // were taken back and can be replayed by "redo".
    int currentMove = 0;
    bool pendingDrawOffer = false;  // attached to the next move played
    int drawState = GAMESTATE::ALIVE;
    std::optional<std::string> drawStateMoveStr;  // SAN of the move named in a successful claim
    int resignState = GAMESTATE::ALIVE;
    POSITION pos;
    std::unique_ptr<PLAYER> whitePlayer, blackPlayer;
    std::vector<MOVE> moveList;
    std::vector<POSITION> hist;        // entry i: the position before move i
    std::vector<UNDOINFO> uiInfoList;  // entry i: the undo record of move i
    std::vector<bool> drawOfferList;   // entry i: move i was played with a draw offer

    // The figures of the last "perft" command: the depth actually counted, its leaf count
    // and the time that count took; when the depth asked for was not counted, the estimated
    // leaf count of the next depth (else 0). The game itself shows none of them.
    int perftDepth = 0;
    uint64_t perftNodes = 0;
    double perftMillis = 0;
    uint64_t perftEstimate = 0;

    void CreaGame(std::unique_ptr<PLAYER> white, std::unique_ptr<PLAYER> black);
    // A command or a coordinate move; true when the text was accepted.
    bool processString(std::string_view text);
    // The command part of processString; false when the text is no command.
    bool handleCommand(std::string_view text);

    // Mate, stalemate and insufficient material are recomputed from the position at every
    // call and take precedence over a resignation or a claimed draw.
    int getGameState() const;
    std::string getGameStateString() const;
    std::string GetPGN() const;
    // The position the line of played moves starts from.
    POSITION startPosition() const;
    bool haveDrawOffer() const;
    // Whether a draw claim would hold, judged without changing the game: by repetition, the
    // position after the move (the current one without a move) stands in the line a third time;
    // by the fifty-move rule, its half-move clock has reached 100.
    bool claimHolds(bool repetition, const std::optional<MOVE>& move) const;
    // The positions since the last capture or pawn move, oldest first, up to the one
    // before the current position.
    std::vector<POSITION> getHistory() const;

    static bool insufficientMaterial(const POSITION& pos);

private:
    void newGame();
    void undoMove();
    void redoMove();
    void swapPlayers();
    void activateHumanPlayer();
    bool handleDraw(std::string_view s);
    void playMove(const MOVE& move);
    void countPerft(int depth);

    const TEXTIO& textIO;
    MOVEGEN& moveGen;
    EVALUATE& evaluate;
    Clock rtime;
};

}  // namespace orvane
