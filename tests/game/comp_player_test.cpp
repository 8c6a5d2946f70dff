#include "comp_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fen_helpers.h"
#include "registry.h"

using namespace orvane;

namespace {

struct CompPlayerFixture : ::testing::Test {
    std::unique_ptr<Registry> reg = makeRegistry(5);
    std::vector<std::string> logLines;

    CompPlayerFixture() {
        reg->log.sink = [this](std::string_view l) { logLines.emplace_back(l); };
    }

    // A game between a person (white) and a computer player (black) made for it.
    GAME& newGameAgainstComputer(int difficulty = 60) {
        reg->difficulty = difficulty;
        return reg->newGame([this](bool white) -> std::unique_ptr<PLAYER> {
            if (white) return reg->HumanPlayer.clone();
            return reg->ComputerPlayer.clone();
        });
    }
    COMP_PLAYER& computer() { return static_cast<COMP_PLAYER&>(*reg->Game->blackPlayer); }

    POSITION fen(const std::string& text) { return fenOrFail(*reg, text); }
    bool searched() const {
        for (const std::string& l : logLines)
            if (l.starts_with("Depth:")) return true;
        return false;
    }
};

TEST_F(CompPlayerFixture, LimitsFollowTheDifficulty) {
    struct Case {
        int difficulty, maxDepth;
    };
    // The slider's edges and the ten characters' strengths.
    const Case cases[] = {{0, 0},   {19, 0},  {20, 1},  {59, 1},  {60, 2},  {99, 2}, {100, 3},
                          {139, 3}, {140, 4}, {179, 4}, {180, 5}, {199, 5}, {1, 0},  {5, 0},
                          {10, 0},  {35, 1},  {40, 1},  {50, 1},  {75, 2},  {90, 2}};
    for (const Case& c : cases) {
        reg->difficulty = c.difficulty;
        auto p = reg->ComputerPlayer.clone();
        const auto& cp = static_cast<const COMP_PLAYER&>(*p);
        EXPECT_EQ(cp.maxDepth, c.maxDepth) << c.difficulty;
        EXPECT_EQ(cp.maxNodes, c.difficulty * 500) << c.difficulty;
        EXPECT_FALSE(cp.isHumanPlayer());
        EXPECT_TRUE(cp.tt.has_value());
    }
}

TEST_F(CompPlayerFixture, InTheInitialPositionTheBookAnswers) {
    GAME& g = newGameAgainstComputer();
    ASSERT_TRUE(g.processString("e2e4"));
    const std::string answer = computer().getCommand(g.pos);

    const auto it = reg->Book.bookMap.find(g.pos.zobristHash() & 0xFFFFFF);
    ASSERT_NE(it, reg->Book.bookMap.end());
    bool inBook = false;
    for (const BookEntry& e : it->second) inBook |= TEXTIO::moveToUCIString(e.move) == answer;
    EXPECT_TRUE(inBook) << answer;
    EXPECT_FALSE(searched());
    EXPECT_TRUE(g.processString(answer));
}

TEST_F(CompPlayerFixture, BookOffSearchesFromTheFirstMove) {
    GAME& g = newGameAgainstComputer(20);
    ASSERT_TRUE(g.processString("book off"));
    ASSERT_TRUE(g.processString("e2e4"));
    const std::string answer = computer().getCommand(g.pos);
    EXPECT_TRUE(searched());
    EXPECT_TRUE(g.processString(answer)) << answer;
}

TEST_F(CompPlayerFixture, ASingleLegalMoveIsPlayedWithoutSearching) {
    newGameAgainstComputer();
    // White's king on a1: b2 touches the black king and a2 is guarded by the pawn; Kb1 remains.
    POSITION pos = fen("8/8/8/8/8/1pk5/8/K7 w - - 0 1");
    MoveList legal = reg->MoveGen.legalMoves(pos);
    ASSERT_EQ(legal.size, 1);
    EXPECT_EQ(computer().getCommand(pos), TEXTIO::moveToUCIString(legal.m[0]));
    EXPECT_FALSE(searched());
}

TEST_F(CompPlayerFixture, NoLegalMoveAnswersSwap) {
    newGameAgainstComputer();
    EXPECT_EQ(computer().getCommand(fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")), "swap");
}

TEST_F(CompPlayerFixture, DrawClaimsOnlyWhenNotAhead) {
    GAME& g = newGameAgainstComputer(60);
    ASSERT_TRUE(g.processString("book off"));
    // A knight and a king against a king evaluate to 0 and the clock stands at 100.
    EXPECT_EQ(computer().getCommand(fen("8/8/4k3/8/8/3NK3/8/8 b - - 100 80")), "draw 50");
    // At the same clock a rook can be taken: a positive score, so a move and never a claim,
    // though the rule would allow one.
    const std::string answer = computer().getCommand(fen("8/8/4k3/8/8/r2QK3/8/8 w - - 100 80"));
    EXPECT_EQ(answer, "d3a3");
}

TEST_F(CompPlayerFixture, ClaimsARepetitionThatTheMoveMakes) {
    GAME& g = newGameAgainstComputer();
    ASSERT_TRUE(g.processString("book off"));
    // The computer plays black; the knights go out and back and the start position stands
    // twice in the history. Black's f6g8 would bring it a third time.
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"})
        ASSERT_TRUE(g.processString(m)) << m;
    std::vector<uint32_t> keys;
    for (const POSITION& p : g.hist) keys.push_back(p.zobristHash());
    const int count = static_cast<int>(keys.size());
    POSITION pos = g.pos;
    const POSITION before = pos;
    const MOVE back = *reg->TextIO.uciStringToMove("f6g8");
    const MOVE other = *reg->TextIO.uciStringToMove("b8c6");
    EXPECT_EQ(computer().canClaimDraw(pos, keys, count, back), "draw rep f6g8");
    EXPECT_TRUE(pos == before);
    EXPECT_EQ(keys.size(), static_cast<size_t>(count) + 1);  // the list keeps the added key
    keys.resize(count);
    EXPECT_EQ(computer().canClaimDraw(pos, keys, count, other), "");

    ASSERT_TRUE(g.processString("draw rep f6g8"));
    EXPECT_EQ(g.getGameState(), GAMESTATE::DRAW_REP);
    EXPECT_EQ(g.currentMove, 7);  // the named move is not played
}

// A move taken back and not yet replaced stays in the game's redo line; the computer's
// answer must not depend on it.
TEST_F(CompPlayerFixture, TheRedoLineDoesNotChangeTheAnswer) {
    struct Case {
        const char* name;
        std::vector<const char*> taken;  // played, then taken back one by one
    };
    const Case cases[] = {
        {"one move", {"b8c6"}}, {"two moves", {"b8c6", "b1c3"}}, {"three", {"b8c6", "b1c3", "c6b8"}}};
    // The knights go out and back; black to move, and f6g8 would bring the start position
    // a third time.
    const std::vector<const char*> line = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"};
    auto answer = [&](const std::vector<const char*>& taken) {
        GAME& g = newGameAgainstComputer();
        EXPECT_TRUE(g.processString("book off"));
        COMP_PLAYER& c = computer();  // the undos below swap the players' sides
        for (const char* m : line) EXPECT_TRUE(g.processString(m)) << m;
        for (const char* m : taken) EXPECT_TRUE(g.processString(m)) << m;
        for (size_t i = 0; i < taken.size(); ++i) EXPECT_TRUE(g.processString("undo"));
        EXPECT_EQ(g.currentMove, static_cast<int>(line.size()));
        const std::string a = c.getCommand(g.pos);
        return std::pair{a, c.lastSearchNodes};
    };
    answer({});  // the killer table lives on between searches: warm it up once
    const auto plain = answer({});
    for (const Case& k : cases) EXPECT_EQ(answer(k.taken), plain) << k.name;
}

TEST_F(CompPlayerFixture, ANewGameSearchesTheSameTreeAgain) {
    GAME& g = newGameAgainstComputer(100);
    ASSERT_TRUE(g.processString("book off"));
    const std::string fenText = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    auto searchOnce = [&] {
        EXPECT_TRUE(g.processString("new"));
        EXPECT_TRUE(g.processString("setpos " + fenText));
        EXPECT_TRUE(g.processString("swap"));  // the computer moves for white
        COMP_PLAYER& cp = static_cast<COMP_PLAYER&>(*g.whitePlayer);
        const std::string answer = cp.getCommand(g.pos);
        return std::make_pair(answer, cp.lastSearchNodes);
    };
    const auto first = searchOnce();
    const auto second = searchOnce();
    EXPECT_GT(first.second, 0);
    EXPECT_EQ(first, second);
}

TEST(CompPlayerWeights, MoveProbWeight) {
    const std::pair<int, int> cases[] = {{0, 100},  {50, 89}, {100, 61}, {150, 33}, {200, 14}, {250, 5},
                                         {300, 2},  {350, 1}, {1000, 1}, {3860, 1}, {3861, 0}, {64000, 0},
                                         {-50, 89}, {25, 97}, {75, 76},  {-3861, 0}};
    for (auto [worse, weight] : cases)
        EXPECT_EQ(COMP_PLAYER::moveProbWeight(500 - worse, 500), weight) << worse;
}

TEST_F(CompPlayerFixture, RandomModeChoosesByWeightAndAlwaysLegally) {
    GAME& g = newGameAgainstComputer(20);
    ASSERT_TRUE(g.processString("book off"));
    computer().timeLimit(5000, 5000, true);
    EXPECT_TRUE(computer().randomMode);
    EXPECT_EQ(computer().minTimeMillis, 0);
    EXPECT_EQ(computer().maxTimeMillis, 0);
    ASSERT_TRUE(g.processString("e2e4"));
    for (int i = 0; i < 5; i++) {
        const std::string answer = computer().getCommand(g.pos);
        std::cerr << "hist " << g.hist.size() << " answer " << answer << "\n";
        const auto m = reg->TextIO.uciStringToMove(answer);
        ASSERT_TRUE(m) << answer;
        POSITION p = g.pos;
        MoveList legal = reg->MoveGen.legalMoves(p);
        bool found = false;
        for (const MOVE& l : legal)
            found |= l.from == m->from && l.to == m->to && l.promoteTo == m->promoteTo;
        EXPECT_TRUE(found) << answer;
    }
}

// Pawns in contact on every file, with both kings among them or behind a ram: their captures
// and checks, searched in full, would take hours.
TEST_F(CompPlayerFixture, HostilePositionsGetAnAnswer) {
    const char* const fens[] = {"rn6/pppppbp1/PPPPPPP1/RNbkbr2/pppppbp1/PPPPPP2/RNpKQp2/8 b - - 0 1",
                                "r1bqkb1r/8/2n2n2/pppppppp/PPPPPPPP/2N2N2/8/R1BQKB1R w - - 0 1"};
    for (const char* text : fens) {
        GAME& g = newGameAgainstComputer(60);
        ASSERT_TRUE(g.processString("book off"));
        ASSERT_TRUE(g.processString(std::string("setpos ") + text));
        ASSERT_TRUE(g.processString("swap"));  // the computer moves next
        COMP_PLAYER& cp = static_cast<COMP_PLAYER&>(g.pos.whiteMove ? *g.whitePlayer : *g.blackPlayer);
        const std::string answer = cp.getCommand(g.pos);
        EXPECT_GT(cp.lastSearchNodes, 0) << text;
        EXPECT_TRUE(g.processString(answer)) << text << ": " << answer;
        EXPECT_NE(reg->TextIO.toFEN(g.pos), text);
    }
}

// The full-strength player bounds the evaluation's caches, which every player shares; a level
// searches the same tree with them bounded.
TEST_F(CompPlayerFixture, TheLevelsPlayAsBeforeOnceAFullStrengthPlayerWasMade) {
    auto search = [&] {
        GAME& g = newGameAgainstComputer(199);
        EXPECT_TRUE(g.processString("book off"));
        EXPECT_TRUE(
            g.processString("setpos r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 b - - 0 1"));
        // The game gives the side to move to the computer.
        auto& cp =
            static_cast<COMP_PLAYER&>(g.whitePlayer->isHumanPlayer() ? *g.blackPlayer : *g.whitePlayer);
        cp.clearTT();
        const std::string answer = cp.getCommand(g.pos);
        return std::make_pair(answer, cp.lastSearchNodes);
    };
    const auto before = search();
    EXPECT_GT(before.second, 0);
    reg->difficulty = COMP_PLAYER::FULL_STRENGTH;
    const auto full = reg->ComputerPlayer.clone();
    EXPECT_EQ(search(), before);
}

// On a device every computer player's table holds 2^22 slots whatever came before it, so the
// memory of the caches stays the same from game to game; none of it is made before a search.
TEST_F(CompPlayerFixture, OnADeviceEveryPlayersTableIsBounded) {
    reg->boundForDevice();
    for (const int difficulty : {0, 199, COMP_PLAYER::FULL_STRENGTH, 60, COMP_PLAYER::FULL_STRENGTH, 199}) {
        newGameAgainstComputer(difficulty);
        ASSERT_TRUE(computer().tt.has_value());
        const int bits = difficulty == COMP_PLAYER::FULL_STRENGTH ? COMP_PLAYER::FULL_STRENGTH_TT_BITS
                                                                  : Registry::DEVICE_PLAYER_TABLE_BITS;
        EXPECT_EQ(computer().tt->slotCount(), uint32_t(1) << bits) << difficulty;
        // Its memory comes with the searches: a new game makes none of it.
        EXPECT_EQ(computer().tt->bytesInUse(), 0u) << difficulty;
    }
    // Without the bound the levels keep the template's whole table.
    auto unbounded = makeRegistry(5);
    unbounded->difficulty = 199;
    const auto p = unbounded->ComputerPlayer.clone();
    EXPECT_EQ(static_cast<const COMP_PLAYER&>(*p).tt->slotCount(), uint32_t(1) << 24);
}

// A search clock that counts the nodes of the player's running search, ten to the millisecond.
std::function<double()> nodeClock(COMP_PLAYER*& player) {
    return [&player] {
        return player && player->currentSearch ? player->currentSearch->nodeCount() / 10.0 : 0.0;
    };
}

// A game of a person (white) against a computer player (black) at the registry's difficulty.
GAME& personAgainstComputer(Registry& reg) {
    return reg.newGame([&](bool white) -> std::unique_ptr<PLAYER> {
        if (white) return reg.HumanPlayer.clone();
        return reg.ComputerPlayer.clone();
    });
}

TEST(CompPlayerClock, TheLargerTimeCutsARootMoveShort) {
    // A clock that counts the nodes of the running search, ten to the millisecond. With 20 and
    // 30 ms the search ends 300 nodes in, at the next periodic check; a root move's tree alone
    // (the first one here takes thousands) is not searched to its end.
    COMP_PLAYER* player = nullptr;
    auto rnd = std::make_shared<SeededRandom>(3);
    Registry reg(nodeClock(player), [rnd] { return (*rnd)(); });
    reg.initAll();
    reg.difficulty = 199;
    GAME& g = personAgainstComputer(reg);
    ASSERT_TRUE(g.processString("book off"));
    ASSERT_TRUE(g.processString("setpos r1bqkb1r/8/2n2n2/pppppppp/PPPPPPPP/2N2N2/8/R1BQKB1R w - - 0 1"));
    ASSERT_TRUE(g.processString("swap"));  // the computer moves next
    player = static_cast<COMP_PLAYER*>(g.whitePlayer.get());
    player->timeLimit(20, 30, false);
    const std::string answer = player->getCommand(g.pos);
    EXPECT_TRUE(g.processString(answer)) << answer;
    EXPECT_GT(player->lastSearchNodes, 300);
    EXPECT_LE(player->lastSearchNodes, 5001);  // one check interval
}

TEST(CompPlayerClock, FullStrengthSearchesUntilItsSecondIsUp) {
    // The clock counts the nodes of the running search, ten to the millisecond: the second of
    // the full-strength player is 10000 nodes, and the search is cut off at the first look at
    // the clock after that.
    COMP_PLAYER* player = nullptr;
    auto rnd = std::make_shared<SeededRandom>(4);
    Registry reg(nodeClock(player), [rnd] { return (*rnd)(); });
    reg.initAll();
    reg.difficulty = COMP_PLAYER::FULL_STRENGTH;
    GAME& g = personAgainstComputer(reg);
    player = static_cast<COMP_PLAYER*>(g.blackPlayer.get());
    EXPECT_TRUE(player->fullStrength);
    EXPECT_EQ(player->maxDepth, COMP_PLAYER::FULL_STRENGTH_DEPTH);
    EXPECT_LT(player->maxNodes, 0);
    EXPECT_EQ(player->minTimeMillis, COMP_PLAYER::FULL_STRENGTH_MILLIS);
    EXPECT_EQ(player->maxTimeMillis, COMP_PLAYER::FULL_STRENGTH_MILLIS);
    EXPECT_EQ(player->tt->slotCount(), 1u << COMP_PLAYER::FULL_STRENGTH_TT_BITS);

    // The book first, as at every level.
    ASSERT_TRUE(g.processString("e2e4"));
    EXPECT_TRUE(g.processString(player->getCommand(g.pos)));
    EXPECT_EQ(player->lastSearchNodes, 0);

    ASSERT_TRUE(
        g.processString("setpos r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 b - - 0 1"));
    const std::string answer = player->getCommand(g.pos);
    EXPECT_TRUE(g.processString(answer)) << answer;
    EXPECT_GT(player->lastSearchNodes, 10000);
    EXPECT_LE(player->lastSearchNodes, 10000 + COMP_PLAYER::FULL_STRENGTH_CHECK_INTERVAL);

    // A level made afterwards has its own limits and times again.
    reg.difficulty = 199;
    auto level = reg.ComputerPlayer.clone();
    const auto& cp = static_cast<const COMP_PLAYER&>(*level);
    EXPECT_FALSE(cp.fullStrength);
    EXPECT_EQ(cp.maxNodes, 199 * 500);
    EXPECT_EQ(cp.maxTimeMillis, COMP_PLAYER::DEFAULT_MAX_TIME_MILLIS);
}

TEST(CompPlayerClock, AnOutsideStopCutsTheSearchShort) {
    // The stop is raised from the clock once the search is under way, as an interrupt would
    // come; the clock itself never runs out. The search ends at the periodic check that sees
    // the stop, with a legal answer.
    COMP_PLAYER* player = nullptr;
    std::atomic<bool> stop{false};
    auto rnd = std::make_shared<SeededRandom>(3);
    Registry reg(
        [&] {
            if (player && player->currentSearch && player->currentSearch->nodeCount() > 300) stop = true;
            return 0.0;
        },
        [rnd] { return (*rnd)(); });
    reg.initAll();
    reg.difficulty = 199;
    GAME& g = personAgainstComputer(reg);
    ASSERT_TRUE(g.processString("book off"));
    ASSERT_TRUE(g.processString("setpos r1bqkb1r/8/2n2n2/pppppppp/PPPPPPPP/2N2N2/8/R1BQKB1R w - - 0 1"));
    ASSERT_TRUE(g.processString("swap"));
    player = static_cast<COMP_PLAYER*>(g.whitePlayer.get());
    player->stopFlag = &stop;
    const std::string answer = player->getCommand(g.pos);
    EXPECT_TRUE(stop.load());
    EXPECT_TRUE(g.processString(answer)) << answer;
    EXPECT_GT(player->lastSearchNodes, 300);
    EXPECT_LE(player->lastSearchNodes, 5001);  // one check interval
}

// Computer against computer from the initial position: every answer is accepted, every
// claim holds, and the game ends in a final state or at the ply limit.
void playComputerGame(int difficulty, uint64_t seed) {
    auto reg = makeRegistry(seed);
    reg->difficulty = difficulty;
    GAME& g = reg->newGame([&](bool) { return reg->ComputerPlayer.clone(); });
    int plies = 0;
    while (g.getGameState() == GAMESTATE::ALIVE && plies < 400) {
        PLAYER& p = g.pos.whiteMove ? *g.whitePlayer : *g.blackPlayer;
        const std::string answer = p.getCommand(g.pos);
        ASSERT_TRUE(g.processString(answer))
            << difficulty << "/" << seed << " ply " << plies << ": " << answer;
        if (answer.starts_with("draw")) {
            ASSERT_NE(g.getGameState(), GAMESTATE::ALIVE) << "refused claim " << answer;
        }
        ASSERT_TRUE(g.pos.consistencyError().empty());
        plies++;
    }
    EXPECT_TRUE(plies == 400 || g.getGameState() != GAMESTATE::ALIVE);
}

TEST(ComputerGames, Difficulty0) {
    for (uint64_t seed : {1, 2, 3}) playComputerGame(0, seed);
}
TEST(ComputerGames, Difficulty60) {
    for (uint64_t seed : {1, 2}) playComputerGame(60, seed);
}
TEST(ComputerGames, Difficulty199Slow) {
    for (uint64_t seed : {1, 2}) playComputerGame(199, seed);
}

}  // namespace
