/*
 * Drives a two-player chess game through text commands and checks the resulting state, move lists,
 * PGN text and calls that reach the players. Every test gets a fresh fixture, whose registry
 * builds a game around two recording players; raw pointers kept beside it show which player sits
 * on which side. Commands go to processString, whose result only tells whether the line was taken,
 * so a line can return true and change nothing; the effects are therefore checked separately on
 * the game's fields. The parameterised suites reach a position by moves or by FEN, issue a command
 * and compare the outcome with a table row.
 */
#include "game.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "registry.h"

using namespace orvane;

namespace {

// A player that records what the game asks of it.
struct RecordingPlayer : PLAYER {
    explicit RecordingPlayer(bool human) : human(human) {}
    bool human;
    std::vector<bool> bookCalls;
    std::vector<int> timeCalls;  // the minimum of each call; the maximum must equal it
    int clearCalls = 0;

    // The copy starts with empty records, so calls made on a clone do not show up in the original.
    std::unique_ptr<PLAYER> clone() const override { return std::make_unique<RecordingPlayer>(human); }
    bool isHumanPlayer() const override { return human; }
    void useBook(bool on) override { bookCalls.push_back(on); }
    void timeLimit(int minT, int maxT, bool randomMode) override {
        EXPECT_EQ(minT, maxT);
        EXPECT_FALSE(randomMode);
        timeCalls.push_back(minT);
    }
    void clearTT() override { clearCalls++; }
};

// Member order matters: the initializer of g calls start(), which needs reg and sets white and
// black. If the two pointers were declared after g, their own nullptr initializers would wipe what
// start() had stored.
struct GameFixture : ::testing::Test {
    std::unique_ptr<Registry> reg = makeRegistry(3);
    RecordingPlayer* white = nullptr;  // the players as handed to the game
    RecordingPlayer* black = nullptr;
    GAME& g = start(true, true);

    // The raw pointers are taken before the unique_ptrs are moved away, and the game then owns the
    // players. A test that calls this again works through the returned reference, since white and
    // black now point at the new pair while g stays bound to the first result.
    GAME& start(bool whiteHuman, bool blackHuman) {
        auto w = std::make_unique<RecordingPlayer>(whiteHuman);
        auto b = std::make_unique<RecordingPlayer>(blackHuman);
        white = w.get();
        black = b.get();
        return reg->newGame(std::move(w), std::move(b));
    }
    // A failed ASSERT leaves only this helper, skipping the remaining lines; the calling test goes
    // on with its own checks.
    void play(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) ASSERT_TRUE(g.processString(l)) << l;
    }
    std::string fen() const { return reg->TextIO.toFEN(g.pos); }
    // Tells whether the player handed over as black now holds the white side of g.
    bool swapped() const { return g.whitePlayer.get() == black; }
    // The four lists run in parallel with one entry per move. A move taken back keeps its entries
    // until another move replaces it, so n can exceed currentMove: after e2e4 and undo the length
    // is 1 while currentMove is 0.
    void expectLengths(size_t n) {
        EXPECT_EQ(g.moveList.size(), n);
        EXPECT_EQ(g.hist.size(), n);
        EXPECT_EQ(g.uiInfoList.size(), n);
        EXPECT_EQ(g.drawOfferList.size(), n);
    }
};

const std::vector<std::string> kFoolsMate = {"f2f3", "e7e5", "g2g4", "d8h4"};
// Knights out and back twice: the start position recurs after plies 4 and 8.
const std::vector<std::string> kShuffle = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};

TEST_F(GameFixture, FoolsMateEndsTheGameAndUndoReopensIt) {
    play(kFoolsMate);
    EXPECT_EQ(g.getGameState(), GAMESTATE::BLACK_MATE);
    EXPECT_EQ(g.getGameStateString(), "Game over, black mates!");
    EXPECT_EQ(g.GetPGN(), "1. f3 e5 \n2. g4 Qh4# \n0-1");

    const std::string before = fen();
    // A move is refused once the game is over, unlike the commands below.
    EXPECT_FALSE(g.processString("a2a3"));
    EXPECT_TRUE(g.processString("resign"));  // commands are still taken, but change nothing
    EXPECT_TRUE(g.processString("draw offer a2a3"));
    EXPECT_EQ(g.resignState, GAMESTATE::ALIVE);
    EXPECT_FALSE(g.pendingDrawOffer);
    EXPECT_EQ(fen(), before);
    EXPECT_EQ(g.currentMove, 4);

    EXPECT_TRUE(g.processString("undo"));
    EXPECT_EQ(g.getGameState(), GAMESTATE::ALIVE);
    EXPECT_EQ(g.getGameStateString(), "");
    // Black's half of move 2 is left blank, because only moves up to currentMove are written.
    EXPECT_EQ(g.GetPGN(), "1. f3 e5 \n2. g4  \n");
    EXPECT_TRUE(g.processString("a7a6"));
    // Undo went back to 3 moves and a7a6 took the place of the mating move, so the length is 4 and
    // not 5.
    expectLengths(4);
}

// Undo and redo return true even when there is nothing to take back or replay; only one that
// really moves through the list exchanges the players. Playing a move does not exchange them.
TEST_F(GameFixture, UndoAndRedoSwapPlayersOnlyWhenTheyActAndRestoreThePosition) {
    EXPECT_TRUE(g.processString("undo"));
    EXPECT_FALSE(swapped());
    EXPECT_TRUE(g.processString("redo"));
    EXPECT_FALSE(swapped());

    play({"e2e4", "undo"});
    EXPECT_TRUE(swapped());
    EXPECT_EQ(g.currentMove, 0);
    EXPECT_EQ(fen(), TEXTIO::startPosFEN);
    expectLengths(1);
    play({"redo"});
    EXPECT_FALSE(swapped());
    EXPECT_EQ(g.currentMove, 1);

    // A different move after an undo discards the taken-back move.
    play({"undo", "d2d4"});
    expectLengths(1);
    const std::string afterD4 = fen();
    play({"redo"});
    EXPECT_EQ(fen(), afterD4);
    EXPECT_EQ(g.currentMove, 1);
    EXPECT_TRUE(swapped());  // one undo swapped, the empty redo did not
}

TEST_F(GameFixture, RedoReplaysThePositionAsPlayed) {
    // d4xe3 en passant would expose the black king on a4 to the rook: no en-passant square.
    play({"setpos 8/8/8/8/k2p3R/8/4P3/4K3 w - - 0 1", "e2e4"});
    // A copy by value, so the undo and redo below cannot alter the reference position.
    const POSITION afterE4 = g.pos;
    EXPECT_EQ(g.pos.epSquare, -1);
    play({"undo", "redo"});
    EXPECT_TRUE(g.pos == afterE4);  // same en-passant square and key as when first played
    EXPECT_EQ(g.pos.consistencyError(), "");
    // The king move shows that play can go on from the replayed position with black on move.
    EXPECT_TRUE(g.processString("a4b3"));
}

// Both commands exchange the sides, so the second one restores the first arrangement.
TEST_F(GameFixture, SwapAndGoExchangeThePlayers) {
    play({"swap"});
    EXPECT_TRUE(swapped());
    play({"go"});
    EXPECT_FALSE(swapped());
}

TEST_F(GameFixture, DrawOfferTravelsWithTheMoveAndCanBeAccepted) {
    play({"draw offer e2e4"});
    // The offer is pending only until a move carries it; from then on it belongs to that move,
    // shown as (d) in the PGN, and haveDrawOffer reports it to the opponent.
    EXPECT_FALSE(g.pendingDrawOffer);
    EXPECT_TRUE(g.haveDrawOffer());
    EXPECT_EQ(g.GetPGN(), "1. e4 (d)  \n");
    play({"draw accept"});
    EXPECT_EQ(g.getGameState(), GAMESTATE::DRAW_AGREE);
    EXPECT_EQ(g.getGameStateString(), "Game over, draw by agreement!");
    EXPECT_EQ(g.GetPGN(), "1. e4 (d)  \n1/2-1/2");
    play({"undo"});
    EXPECT_EQ(g.getGameState(), GAMESTATE::ALIVE);
}

TEST_F(GameFixture, DrawAcceptWithoutOfferAndOfferWithoutMove) {
    play({"e2e4", "draw accept"});
    // Accepting without an offer is taken as a command but leaves the game running.
    EXPECT_EQ(g.getGameState(), GAMESTATE::ALIVE);
    play({"draw offer zz"});  // no playable move: the offer waits
    EXPECT_TRUE(g.pendingDrawOffer);
    EXPECT_EQ(g.currentMove, 1);
    play({"e7e5"});
    EXPECT_TRUE(g.haveDrawOffer());
    EXPECT_EQ(g.GetPGN(), "1. e4 e5 (d) \n");
    play({"undo"});
    // Undo takes back e7e5 together with its offer, and the offer does not return to the waiting
    // state.
    EXPECT_FALSE(g.pendingDrawOffer);
    EXPECT_FALSE(g.processString("draw offer"));
    EXPECT_FALSE(g.processString("draw maybe"));
}

struct RepCase {
    int plies;            // plies of kShuffle played first
    std::string claim;    // the command
    int state;            // the state afterwards
    std::string message;  // the state message afterwards
    int currentMove;      // moves played afterwards
    bool pendingOffer;    // offer still waiting for a move
};

// Inherits the fixture as well as the parameter interface, so each table row runs in its own new
// game with the same helpers.
class RepetitionClaim : public GameFixture, public ::testing::WithParamInterface<RepCase> {};

// A valid claim ends the game without playing the claimed move, so after 7 plies "draw rep f6g8"
// leaves currentMove at 7 and names the move in the message. A failed claim plays its move: after
// 3 plies the same text gives 4 moves, and the offer is no longer pending because that move
// carries it.
TEST_P(RepetitionClaim, HoldsOnlyAtTheThirdOccurrence) {
    const RepCase& c = GetParam();
    play(std::vector<std::string>(kShuffle.begin(), kShuffle.begin() + c.plies));
    EXPECT_TRUE(g.processString(c.claim));
    EXPECT_EQ(g.getGameState(), c.state);
    EXPECT_EQ(g.getGameStateString(), c.message);
    EXPECT_EQ(g.currentMove, c.currentMove);
    EXPECT_EQ(g.pendingDrawOffer, c.pendingOffer);
    expectLengths(c.currentMove);
}

const std::string kRep = "Game over, draw by repetition!";
INSTANTIATE_TEST_SUITE_P(
    Cases, RepetitionClaim,
    ::testing::Values(RepCase{8, "draw rep", GAMESTATE::DRAW_REP, kRep, 8, false},
                      RepCase{7, "draw rep f6g8", GAMESTATE::DRAW_REP, kRep + " [Ng8]", 7, false},
                      // a claimed text that is no legal move leaves the claim without a move
                      RepCase{8, "draw rep e2e5", GAMESTATE::DRAW_REP, kRep, 8, false},
                      // only two occurrences: the claim becomes an offer, and a move is played
                      RepCase{4, "draw rep", GAMESTATE::ALIVE, "", 4, true},
                      RepCase{3, "draw rep f6g8", GAMESTATE::ALIVE, "", 4, false}));

// After three plies Ng8 brings the start position only for the second time. The claim turns into
// an offer on that move, and accepting it ends the game by agreement, not by repetition.
TEST_F(GameFixture, FailedClaimWithMoveAttachesTheOfferToIt) {
    play({"g1f3", "g8f6", "f3g1", "draw rep f6g8"});
    EXPECT_TRUE(g.haveDrawOffer());
    EXPECT_EQ(g.GetPGN(), "1. Nf3 Nf6 \n2. Ng1 Ng8 (d) \n");
    play({"draw accept"});
    EXPECT_EQ(g.getGameState(), GAMESTATE::DRAW_AGREE);
}

struct FiftyCase {
    int clock;
    std::string claim;
    int state;
    std::string message;
    int currentMove;
};

class FiftyMoveClaim : public GameFixture, public ::testing::WithParamInterface<FiftyCase> {};

// A claim with a move is judged on the position after that move. From a clock of 99, Nf3 brings it
// to 100 and the claim holds, with the move left unplayed; from 100, e4 sets it to 0 and the claim
// fails.
TEST_P(FiftyMoveClaim, HoldsFromAClockOfOneHundred) {
    const FiftyCase& c = GetParam();
    // The pawns keep mating material on the board, since king and knight against a bare king would
    // already be a draw, and e2 supplies the move that resets the clock.
    play({"setpos 4k3/4p3/8/8/8/8/4P3/4K1N1 w - - " + std::to_string(c.clock) + " 80"});
    EXPECT_TRUE(g.processString(c.claim));
    EXPECT_EQ(g.getGameState(), c.state);
    EXPECT_EQ(g.getGameStateString(), c.message);
    EXPECT_EQ(g.currentMove, c.currentMove);
}

const std::string k50 = "Game over, draw by 50 move rule!";
INSTANTIATE_TEST_SUITE_P(Cases, FiftyMoveClaim,
                         ::testing::Values(FiftyCase{100, "draw 50", GAMESTATE::DRAW_50, k50, 0},
                                           FiftyCase{99, "draw 50", GAMESTATE::ALIVE, "", 0},
                                           FiftyCase{99, "draw 50 g1f3", GAMESTATE::DRAW_50, k50 + " [Nf3]",
                                                     0},
                                           // the pawn move resets the clock: no claim, the move is played
                                           FiftyCase{100, "draw 50 e2e4", GAMESTATE::ALIVE, "", 1}));

struct StateCase {
    std::string fen;
    int state;
};

class StateOfPosition : public GameFixture, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateOfPosition, FollowsFromThePosition) {
    play({"setpos " + GetParam().fen});
    // Setpos returns true even for a FEN it rejects, leaving the old position in place, so play()
    // cannot notice a bad table row. Comparing the start of the FEN stops the test before it
    // judges the wrong position.
    ASSERT_EQ(fen().substr(0, 10), GetParam().fen.substr(0, 10));
    EXPECT_EQ(g.getGameState(), GetParam().state);
    // Mate, stalemate and a dead position outrank a resignation.
    play({"resign"});
    if (GetParam().state != GAMESTATE::ALIVE) {
        EXPECT_EQ(g.getGameState(), GetParam().state);
    } else {
        // The side that resigned is not checked here; it is enough that the state changed.
        EXPECT_NE(g.getGameState(), GAMESTATE::ALIVE);
    }
}

// A square is light when file plus rank is odd: f1 gives 6+1=7 and c8 gives 3+8=11, while f8 gives
// 6+8=14 and is dark. Bishops all on one colour cannot mate, however many there are. Two knights,
// or a minor piece on each side, stay ALIVE because a mate position exists even if it cannot be
// forced.
INSTANTIATE_TEST_SUITE_P(
    Material, StateOfPosition,
    ::testing::Values(StateCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", GAMESTATE::DRAW_NO_MATE},
                      StateCase{"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", GAMESTATE::DRAW_NO_MATE},
                      StateCase{"4kb2/8/8/8/8/8/8/4K3 b - - 0 1", GAMESTATE::DRAW_NO_MATE},
                      // bishops on f1 and c8, both light squares
                      StateCase{"2b1k3/8/8/8/8/8/8/4KB2 w - - 0 1", GAMESTATE::DRAW_NO_MATE},
                      // two white bishops on dark squares (c1, e3) and one black on a dark square (f8)
                      StateCase{"4kb2/8/8/8/8/4B3/8/2B1K3 w - - 0 1", GAMESTATE::DRAW_NO_MATE},
                      // bishops on f1 (light) and f8 (dark)
                      StateCase{"4kb2/8/8/8/8/8/8/4KB2 w - - 0 1", GAMESTATE::ALIVE},
                      StateCase{"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", GAMESTATE::ALIVE},
                      StateCase{"4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", GAMESTATE::ALIVE},
                      StateCase{"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", GAMESTATE::ALIVE},
                      StateCase{"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", GAMESTATE::ALIVE},
                      StateCase{"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", GAMESTATE::ALIVE}));

// The stalemate codes name the side that has no move, but the mate codes name the side that gave
// mate: with black to move and mated the state is WHITE_MATE.
INSTANTIATE_TEST_SUITE_P(
    MateAndStalemate, StateOfPosition,
    ::testing::Values(StateCase{"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GAMESTATE::BLACK_STALEMATE},
                      StateCase{"8/8/8/8/8/6k1/5q2/7K w - - 0 1", GAMESTATE::WHITE_STALEMATE},
                      StateCase{"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", GAMESTATE::WHITE_MATE},
                      StateCase{"8/8/8/8/8/6k1/8/5q1K w - - 0 1", GAMESTATE::BLACK_MATE}));

// Both stalemate codes share one text, so the message alone does not tell which side was stuck.
TEST_F(GameFixture, StateMessages) {
    const std::vector<std::pair<int, std::string>> table = {
        {GAMESTATE::ALIVE, ""},
        {GAMESTATE::WHITE_MATE, "Game over, white mates!"},
        {GAMESTATE::BLACK_MATE, "Game over, black mates!"},
        {GAMESTATE::WHITE_STALEMATE, "Game over, draw by stalemate!"},
        {GAMESTATE::BLACK_STALEMATE, "Game over, draw by stalemate!"},
        {GAMESTATE::DRAW_REP, "Game over, draw by repetition!"},
        {GAMESTATE::DRAW_50, "Game over, draw by 50 move rule!"},
        {GAMESTATE::DRAW_NO_MATE, "Game over, draw by impossibility of mate!"},
        {GAMESTATE::DRAW_AGREE, "Game over, draw by agreement!"},
        {GAMESTATE::RESIGN_WHITE, "Game over, white resigns!"},
        {GAMESTATE::RESIGN_BLACK, "Game over, black resigns!"}};
    for (const auto& [code, text] : table) EXPECT_EQ(GAMESTATE::message(code), text) << code;
}

TEST_F(GameFixture, ResignationBySideToMove) {
    play({"resign"});
    EXPECT_EQ(g.getGameState(), GAMESTATE::RESIGN_WHITE);
    // White resigned before any move, so the PGN holds nothing but the result.
    EXPECT_EQ(g.GetPGN(), "0-1");
    EXPECT_FALSE(g.processString("e2e4"));
    play({"new", "e2e4", "resign"});
    EXPECT_EQ(g.getGameStateString(), "Game over, black resigns!");
    EXPECT_EQ(g.GetPGN(), "1. e4  \n1-0");
    play({"undo"});
    EXPECT_EQ(g.getGameState(), GAMESTATE::ALIVE);
}

TEST_F(GameFixture, NewResetsEverythingAndClearsBothPlayers) {
    play({"e2e4", "draw offer e7e5", "draw accept"});
    // Only the increase counts, as building the game may already have cleared the tables.
    const int clearsBefore = white->clearCalls;
    play({"new"});
    EXPECT_EQ(g.currentMove, 0);
    expectLengths(0);
    EXPECT_EQ(g.getGameState(), GAMESTATE::ALIVE);
    EXPECT_FALSE(g.pendingDrawOffer);
    EXPECT_EQ(fen(), TEXTIO::startPosFEN);
    EXPECT_EQ(white->clearCalls, clearsBefore + 1);
    EXPECT_EQ(black->clearCalls, white->clearCalls);
}

TEST_F(GameFixture, BookAndTimeReachBothPlayers) {
    play({"book on", "book off"});
    EXPECT_EQ(white->bookCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(black->bookCalls, white->bookCalls);
    EXPECT_FALSE(g.processString("book"));
    EXPECT_FALSE(g.processString("book maybe"));
    EXPECT_EQ(white->bookCalls.size(), 2u);

    play({"time 1500", "time abc", "time", "time 99999999999", "time -20"});
    // Five accepted lines lead to three calls: "time abc" and a bare "time" reach no player,
    // 99999999999 is cut to the largest 32-bit int, and -20 is raised to 0.
    EXPECT_EQ(white->timeCalls, (std::vector<int>{1500, 2147483647, 0}));
    EXPECT_EQ(black->timeCalls, white->timeCalls);
}

// The players are exchanged when the side to move belongs to a non-human and the other player is
// human. Here black is to move, so the human goes from white to black, and "new" brings them back
// because white moves first again.
TEST_F(GameFixture, SetposPutsTheHumanOnMove) {
    GAME& game = start(true, false);  // the computer-like player plays black
    EXPECT_EQ(game.whitePlayer.get(), white);
    EXPECT_TRUE(game.processString("setpos rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    EXPECT_FALSE(game.pos.whiteMove);
    EXPECT_EQ(game.blackPlayer.get(), white);  // exchanged: the human is on move
    EXPECT_TRUE(game.processString("new"));
    EXPECT_EQ(game.whitePlayer.get(), white);
}

// The same exchange happens while the game is being created: the human was handed over as black
// but starts on the white side.
TEST_F(GameFixture, CreaGameActivatesTheHumanPlayer) {
    GAME& game = start(false, true);
    EXPECT_EQ(game.whitePlayer.get(), black);
    EXPECT_TRUE(game.whitePlayer->isHumanPlayer());
}

// Numbering starts from the move counter in the FEN, and dots stand in for white's half of move 5.
// The counter rises after black's move, so Nf3 is move 6.
TEST_F(GameFixture, MoveListFromBlackToMove) {
    play({"setpos rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 5", "e7e5", "g1f3"});
    EXPECT_EQ(g.GetPGN(), "5. ... e5 \n6. Nf3  \n");
}

// An entry hist[i] is the position before move i, counted from 0. Two knight moves follow e5, so
// two positions are returned, and the current one is not among them.
TEST_F(GameFixture, HistoryReachesBackToTheLastIrreversibleMove) {
    play({"e2e4", "e7e5", "g1f3", "b8c6"});
    const std::vector<POSITION> h = g.getHistory();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_TRUE(h[0] == g.hist[2]);  // after e5, the last pawn move
    EXPECT_TRUE(h[1] == g.hist[3]);  // before the current position
}

TEST_F(GameFixture, PerftCountsAndDepthBounds) {
    play({"perft 3"});
    EXPECT_EQ(g.perftNodes, 8902u);
    EXPECT_EQ(fen(), TEXTIO::startPosFEN);
    // A nodes value of 0 means the count is not compared; the huge depth is only checked for being
    // cut to maxPerftDepth.
    struct Case {
        std::string line;
        int depth;
        uint64_t nodes;
    };
    play({"setpos 4k3/8/8/8/8/8/8/4K3 w - - 0 1"});
    // Negative or unreadable depths become 0, which counts the position itself as 1. A king on e1
    // has 5 moves, and the other king on e8 also has 5 after each of them, giving 25 at depth 2.
    for (const Case& c : {Case{"perft -5", 0, 1}, Case{"perft x", 0, 1}, Case{"perft 1", 1, 5},
                          Case{"perft 2", 2, 25}, Case{"perft 99999999999", GAME::maxPerftDepth, 0}}) {
        EXPECT_TRUE(g.processString(c.line)) << c.line;
        EXPECT_EQ(g.perftDepth, c.depth) << c.line;
        if (c.nodes) {
            EXPECT_EQ(g.perftNodes, c.nodes) << c.line;
        }
    }
    EXPECT_GT(g.perftNodes, 25u);  // the bounded count of the last case
    EXPECT_EQ(g.perftEstimate, 0u);

    // A busy position: depth 5 would pass the node limit, so depth 4 is the one counted.
    play({"setpos 1qqqqqqk/8/8/8/8/8/8/1QQQQQQK w - - 0 1", "perft 6"});
    // The depth is lowered to one that fits, and perftEstimate then holds the size that went over
    // the limit; it is 0 in the cases that were not shortened this way.
    EXPECT_EQ(g.perftDepth, 4);
    EXPECT_EQ(g.perftNodes, 26560839u);
    EXPECT_GT(g.perftEstimate, GAME::maxPerftNodes);
    // Without a legal move every depth counts 0.
    play({"setpos 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "perft 6"});
    EXPECT_EQ(g.perftDepth, 6);
    EXPECT_EQ(g.perftNodes, 0u);
    EXPECT_EQ(g.perftEstimate, 0u);
}

TEST_F(GameFixture, BadInputIsRefusedOrHarmless) {
    play({"e2e4"});
    // Here accepted is the return value alone. Malformed arguments to setpos, time or perft still
    // count as a recognised command, yet must leave the position and move count alone.
    struct Case {
        std::string line;
        bool accepted;
    };
    // The explicit length is needed because the first byte is a zero, which would otherwise end
    // the string at once.
    const std::string binary("\x00\xff\x01\x80\n\te2", 8);
    for (const Case& c : {Case{"", false},
                          Case{std::string(100000, 'x'), false},
                          Case{binary, false},
                          Case{"setpos nonsense", true},
                          Case{"setpos 8/8/8/8/8/8/8/8 w - - 0 1", true},
                          Case{"E7E5", false},
                          Case{"Nf6", false},
                          Case{"e7e5q", false},
                          Case{"e2e4", false},
                          Case{"newx", false},
                          Case{"draw", false},
                          Case{"setpos", false},
                          Case{"book maybe", false},
                          Case{"time abc", true},
                          Case{"perft -5", true},
                          Case{"perft x", true},
                          Case{"help", true},
                          Case{"list", true},
                          Case{"getpos", true},
                          Case{"setpos ", true}}) {  // last: an empty FEN is the starting position
        const std::string before = fen();
        const int moves = g.currentMove;
        // Cutting the text to 20 characters keeps the 100000-character line out of a failure
        // message.
        EXPECT_EQ(g.processString(c.line), c.accepted) << c.line.substr(0, 20);
        if (c.line != "setpos ") {
            EXPECT_EQ(fen(), before) << c.line.substr(0, 20);
            EXPECT_EQ(g.currentMove, moves);
        }
        EXPECT_FALSE(g.pendingDrawOffer);
    }
    EXPECT_EQ(fen(), TEXTIO::startPosFEN);
}

// Uses clones of the registry's human player, because getCommand has to pick up the move left in
// the shell. Once white has taken that move, black's request yields nothing the game accepts, and
// the count stays at 1.
TEST_F(GameFixture, PendingMoveFromTheBoardIsPlayedOnce) {
    GAME& game = reg->newGame(reg->HumanPlayer.clone(), reg->HumanPlayer.clone());
    EXPECT_FALSE(game.processString(game.whitePlayer->getCommand(game.pos)));  // nothing pending
    EXPECT_EQ(game.currentMove, 0);
    reg->shell.moveTo = "e2e4";
    EXPECT_TRUE(game.processString(game.whitePlayer->getCommand(game.pos)));
    EXPECT_FALSE(game.processString(game.blackPlayer->getCommand(game.pos)));
    EXPECT_EQ(game.currentMove, 1);
}

}  // namespace
