#include "review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "registry.h"

using namespace orvane;

namespace {

// The games of the fixture come from a registry of another seed than the review's own, as a
// game played in the app does.
struct ReviewFixture : ::testing::Test {
    std::unique_ptr<Registry> reg = makeRegistry(5);
    PGN pgn{reg->TextIO, reg->MoveGen};

    PgnGame read(const std::string& text) {
        const PgnReadResult r = pgn.read(text);
        if (!r) ADD_FAILURE() << r.error;
        return r ? *r.game : *pgn.read(TEXTIO::startPosFEN).game;
    }
    std::unique_ptr<GAME_REVIEW> reviewed(const std::string& text, ReviewSettings settings = {}) {
        std::string error;
        auto review = GAME_REVIEW::make(read(text), settings, &error);
        EXPECT_TRUE(review) << error;
        if (review) {
            EXPECT_TRUE(review->run());
        }
        return review;
    }
};

// The movetext's line breaks as blanks.
std::string oneLine(std::string s) {
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

bool marked(MoveClass c) {
    return c == MoveClass::Inaccuracy || c == MoveClass::Mistake || c == MoveClass::Blunder;
}

TEST(WinChance, FollowsTheLogisticAndGivesMatesTheirEnds) {
    const double k = 0.00368208;
    const struct {
        int score;
        double expected;
    } cases[] = {
        {0, 50},
        {100, 100 / (1 + std::exp(-0.368208))},
        {-300, 100 / (1 + std::exp(3 * 0.368208))},
        {SEARCH::MATE0 - 1, 100},   // mates next move
        {SEARCH::MATE0 - 40, 100},  // mates in 20
        {-SEARCH::MATE0, 0},        // mated
        {-(SEARCH::MATE0 - 30), 0},
        {SEARCH::MATE0 / 2, 100 / (1 + std::exp(-k * (SEARCH::MATE0 / 2)))},  // a score, not a mate
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(winChance(c.score, k), c.expected, 1e-9) << c.score;
        EXPECT_NEAR(winChance(c.score, k) + winChance(-c.score, k), 100, 1e-9) << c.score;
    }
}

TEST(MoveAccuracy, FallsWithTheDropAndStaysWithin0To100) {
    const struct {
        double drop;
        double expected;
    } cases[] = {
        {0, 99.9999},
        {10, 103.1668 * std::exp(-0.4354) - 3.1669},
        {30, 103.1668 * std::exp(-1.3062) - 3.1669},
        {85, 0},  // the formula is below 0 from about 80 points on
        {100, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(moveAccuracy(c.drop), c.expected, 1e-9) << c.drop;
}

// Small games whose turning points are known: the plies with a mark (or a book or forced
// label), each with its expected class and, for a marked move, the better move's SAN.
struct KnownTurn {
    int ply;
    MoveClass kind;
    const char* better = nullptr;
};
struct KnownGame {
    const char* name;
    const char* pgn;
    std::vector<KnownTurn> turns;  // every other move is neither marked, book nor forced
    double whiteAtLeast = 0;       // White's winning chance in every position
};

TEST_F(ReviewFixture, FindsTheKnownTurnsOfSmallGames) {
    const KnownGame games[] = {
        {"a queen left hanging, and its capture missed",
         "1. e4 e5 2. Nf3 Qg5 3. d3 *",
         {{0, MoveClass::Book},
          {1, MoveClass::Book},
          {2, MoveClass::Book},
          {3, MoveClass::Blunder},
          {4, MoveClass::Blunder, "Nxg5"}}},
        {"a book opening",
         "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 *",
         {{0, MoveClass::Book},
          {1, MoveClass::Book},
          {2, MoveClass::Book},
          {3, MoveClass::Book},
          {4, MoveClass::Book},
          {5, MoveClass::Book},
          {6, MoveClass::Book},
          {7, MoveClass::Book}}},
        {"a check with one reply",
         "[SetUp \"1\"]\n[FEN \"7k/6p1/7p/8/8/8/5PPP/1R4K1 w - - 0 1\"]\n\n1. Rb8+ Kh7 2. Kf1 *",
         {{1, MoveClass::Forced}}},
        {"a mate in one missed",
         "[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/r4PPP/4R1K1 w - - 0 1\"]\n\n1. h3 h6 *",
         {{0, MoveClass::Blunder, "Re8#"}}},
        {"a won ending converted slowly",
         "[SetUp \"1\"]\n[FEN \"8/8/8/4k3/8/8/8/3QK3 w - - 0 1\"]\n\n1. Kf2 Ke4 2. Qd2 Ke5 3. Kf3 Kf5 4. "
         "Qd5+ "
         "Kf6 5. Kf4 Ke7 6. Ke5 Kf8 7. Qd6+ Kg7 8. Qe7+ Kg6 9. Kf4 Kh6 10. Kf5 Kh5 11. Qh7# 1-0",
         {{19, MoveClass::Forced}},
         90},
    };
    for (const KnownGame& g : games) {
        SCOPED_TRACE(g.name);
        const auto review = reviewed(g.pgn);
        ASSERT_TRUE(review);
        const std::vector<MoveReview> moves = review->moves();
        ASSERT_EQ(moves.size(), review->gameMoves().size());
        for (std::size_t ply = 0; ply < moves.size(); ply++) {
            const MoveReview& m = moves[ply];
            SCOPED_TRACE("ply " + std::to_string(ply) + " " + m.san + ", drop " + std::to_string(m.drop));
            const KnownTurn* turn = nullptr;
            for (const KnownTurn& t : g.turns)
                if (t.ply == static_cast<int>(ply)) turn = &t;
            EXPECT_EQ(m.kind, turn ? turn->kind : MoveClass::Good);
            if (turn && turn->better) {
                ASSERT_FALSE(m.betterLine.empty());
                EXPECT_EQ(m.betterLine.front(), turn->better);
            }
            if (marked(m.kind)) {
                EXPECT_FALSE(m.betterLine.empty());
            }
        }
        for (const double w : review->whiteWinChances()) EXPECT_GE(w, g.whiteAtLeast);
    }
}

TEST_F(ReviewFixture, EveryLineOfTheBookIsBookWhateverLinesTheStartUpSkipped) {
    // The built-in lines (16-bit words, 0 between lines), every seventh one: the player's book
    // of a registry leaves out lines at random, the review's knows them all.
    const std::span<const uint8_t> data = BOOK::BookBin();
    std::vector<std::vector<MOVE>> lines(1);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const unsigned w = data[i] * 256u + data[i + 1];
        if (w == 0) {
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(MOVE(w & 63, (w >> 6) & 63, PIECE::EMPTY, 0));
    }
    ReviewSettings quick;
    quick.nodesPerPosition = 300;
    int reviewedLines = 0;
    for (std::size_t l = 0; l < lines.size(); l += 7) {
        if (lines[l].empty()) continue;
        SCOPED_TRACE("line " + std::to_string(l));
        std::string error;
        auto review = GAME_REVIEW::make(TEXTIO::startPosFEN, lines[l], quick, &error);
        ASSERT_TRUE(review) << error;
        ASSERT_TRUE(review->run());
        for (const MoveReview& m : review->moves()) EXPECT_EQ(m.kind, MoveClass::Book) << m.san;
        reviewedLines++;
    }
    EXPECT_GT(reviewedLines, 30);
}

TEST_F(ReviewFixture, OneBlunderAmongGoodMovesPullsTheGameAccuracyDown) {
    // Five sound moves, then the queen given away.
    const auto review = reviewed(
        "[SetUp \"1\"]\n[FEN \"8/8/8/4k3/8/8/8/3QK3 w - - 0 1\"]\n\n"
        "1. Kf2 Ke4 2. Qd2 Ke5 3. Kf3 Kf5 4. Qd5+ Kf6 5. Kf4 Ke7 6. Qe6+ Kxe6 *");
    ASSERT_TRUE(review);
    std::vector<double> white;
    for (const MoveReview& m : review->moves())
        if (m.white && m.counted) white.push_back(m.accuracy);
    ASSERT_EQ(white.size(), 6u);
    const double mean = std::accumulate(white.begin(), white.end(), 0.0) / white.size();
    const SideSummary s = review->summary(true);
    EXPECT_EQ(s.moves, 6);
    EXPECT_EQ(s.blunders, 1);
    EXPECT_GT(mean, 80);
    EXPECT_LT(s.accuracy, 50);
    EXPECT_GT(s.accuracy, 0);
}

const char* const shortGame = "1. d4 d5 2. Bf4 Nf6 3. e3 e6 4. Nd2 Bd6 5. Bxd6 Qxd6 *";

TEST_F(ReviewFixture, AStoppedReviewResumedFromItsStoredFormEndsAsAnUninterruptedOne) {
    ReviewSettings small;
    small.nodesPerPosition = 4000;
    const auto whole = reviewed(shortGame, small);
    ASSERT_TRUE(whole);

    auto first = GAME_REVIEW::make(read(shortGame), small);
    ASSERT_TRUE(first);
    // A stop that is already set: the position is left for the next step.
    const std::atomic<bool> stopped{true};
    EXPECT_FALSE(first->step(&stopped));
    EXPECT_EQ(first->positionsDone(), 0);
    // A progress callback that answers false ends the run after that position.
    EXPECT_FALSE(first->run([](int done, int) { return done < 4; }));
    EXPECT_EQ(first->positionsDone(), 4);
    EXPECT_EQ(first->moves().size(), 3u);

    auto resumed = GAME_REVIEW::make(read(shortGame), small);
    ASSERT_TRUE(resumed);
    ASSERT_EQ(resumed->restore(first->store()), std::nullopt);
    EXPECT_EQ(resumed->positionsDone(), 4);
    EXPECT_TRUE(resumed->run());
    EXPECT_EQ(resumed->store(), whole->store());

    // The budget decides the searches: another budget, other nodes.
    ReviewSettings other = small;
    other.nodesPerPosition = 6000;
    EXPECT_NE(reviewed(shortGame, other)->store(), whole->store());
}

// Positions judged away from the review (a judge of its own, asked in any order, the request
// and the answer through their texts as a web worker gets them) give the review's own
// judgements.
TEST_F(ReviewFixture, AJudgeElsewhereGivesTheReviewsOwnJudgements) {
    ReviewSettings small;
    small.nodesPerPosition = 4000;
    const auto whole = reviewed(shortGame, small);
    ASSERT_TRUE(whole);
    const PgnGame game = read(shortGame);
    auto review = GAME_REVIEW::make(game, small);
    ASSERT_TRUE(review);
    const int count = review->positionCount();

    REVIEW_JUDGE judge;
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    for (int ply = count - 1; ply >= 0; ply--) {
        const ReviewRequestText request = reviewRequestFromText(
            toText(reviewRequest(game.startFEN, game.moves, small.nodesPerPosition, ply)));
        ASSERT_TRUE(request.request) << request.error;
        const ReviewAnswerText answer = reviewAnswerFromText(toText(judge.answer(*request.request)));
        ASSERT_TRUE(answer.answer) << answer.error;
        EXPECT_EQ(answer.answer->ply, ply);
        EXPECT_EQ(answer.answer->error, "");
        lines[static_cast<std::size_t>(ply)] = answer.answer->evaluation;
    }
    // Only the next position's judgement is taken.
    EXPECT_TRUE(review->addEvaluation(lines[1]));
    for (const std::string& line : lines) EXPECT_EQ(review->addEvaluation(line), std::nullopt);
    EXPECT_EQ(review->store(), whole->store());
    EXPECT_TRUE(review->addEvaluation(lines.back()));

    // Requests that do not read or do not fit the game are refused with the reason.
    EXPECT_NE(reviewRequestFromText("fen x\nmoves\nnodes 0\nply 0").error.find("nodes"), std::string::npos);
    EXPECT_NE(reviewRequestFromText("fen x\nmoves").error.find("nodes"), std::string::npos);
    EXPECT_NE(reviewAnswerFromText("ply 1\neval 0 0\nerror\nmore").error, "");
    ReviewRequest bad = reviewRequest(game.startFEN, game.moves, small.nodesPerPosition, count);
    EXPECT_NE(judge.answer(bad).error, "");
    bad.ply = 0;
    bad.moves[2] = "e2e5";
    EXPECT_NE(judge.answer(bad).error.find("e2e5"), std::string::npos);
}

// A worker thread answers as the judge does (not in the browser's test build, which has no
// threads: there the page's worker is the review's thread).
TEST_F(ReviewFixture, AWorkerThreadAnswersAsTheJudgeDoes) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "no threads in this build";
#else
    ReviewSettings small;
    small.nodesPerPosition = 4000;
    const PgnGame game = read(shortGame);
    const ReviewRequest request = reviewRequest(game.startFEN, game.moves, small.nodesPerPosition, 3);
    const std::string expected = REVIEW_JUDGE().answer(request).evaluation;
    ASSERT_NE(expected, "");
    REVIEW_WORKER worker;
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<ReviewAnswer> got;
    worker.submit(request, [&](const ReviewAnswer& a) {
        std::lock_guard lock(mutex);
        got = a;
        answered.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(answered.wait_for(lock, std::chrono::seconds(60), [&] { return got.has_value(); }));
    }
    EXPECT_EQ(got->ply, 3);
    EXPECT_EQ(got->evaluation, expected);
#endif
}

TEST_F(ReviewFixture, RefusesAStoredReviewOfAnotherGameOrBudgetOrOneDamaged) {
    ReviewSettings small;
    small.nodesPerPosition = 3000;
    const std::string stored = reviewed(shortGame, small)->store();
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = stored;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::size_t secondLine = stored.find('\n') + 1;
    const std::string firstPosition = stored.substr(secondLine, stored.find('\n', secondLine) - secondLine);
    const struct {
        const char* name;
        std::string text;
        const char* game;
        std::string reason;
    } cases[] = {
        {"another game", stored, "1. d4 d5 2. Bf4 Nf6 3. e3 e6 4. Nd2 Bd6 5. Bxd6 cxd6 *",
         "the stored review is of another game"},
        {"another budget", replace(" 3000 ", " 3001 "), shortGame,
         "the stored review was made with another node budget"},
        {"not a review", "hello\n", shortGame, "not a stored review"},
        {"a score that is no number", replace(firstPosition, "x1 20 d2d4"), shortGame,
         "position 0 of the stored review is damaged"},
        {"a move that is not legal", replace(firstPosition, "10 20 d2d5"), shortGame,
         "position 0 of the stored review has a move that is not legal: d2d5"},
        {"more positions than the game", stored + "0 1 e2e4\n", shortGame,
         "the stored review has more positions than the game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto review = GAME_REVIEW::make(read(c.game), small);
        ASSERT_TRUE(review);
        EXPECT_EQ(review->restore(c.text), c.reason);
        EXPECT_EQ(review->positionsDone(), 0);
    }
}

TEST_F(ReviewFixture, RefusesAGameThatDoesNotPlay) {
    POSITION start = *reg->TextIO.readFEN(TEXTIO::startPosFEN).pos;
    const MoveList legal = reg->MoveGen.legalMoves(start);
    std::string error;
    EXPECT_FALSE(GAME_REVIEW::make("8/8/8 w - - 0 1", {}, {}, &error));
    EXPECT_TRUE(error.starts_with("the start position does not read: ")) << error;
    EXPECT_FALSE(GAME_REVIEW::make(TEXTIO::startPosFEN, {legal.m[0], legal.m[0]}, {}, &error));
    EXPECT_EQ(error, "move 2 (" + TEXTIO::moveToUCIString(legal.m[0]) + ") is not legal where it is played");
}

TEST_F(ReviewFixture, WritesTheMarksIntoAPgnThatReadsBackAsTheGame) {
    const std::string text = "1. e4 e5 2. Nf3 Qg5 3. d3 *";
    const auto review = reviewed(text);
    ASSERT_TRUE(review);
    const std::string annotated = oneLine(review->annotatedPGN("*", PgnTags{}));
    // The capture the second blunder missed is its variation, numbered from White's move.
    EXPECT_NE(annotated.find("3. d3 $4 {[%eval "), std::string::npos) << annotated;
    EXPECT_NE(annotated.find("(3. Nxg5 "), std::string::npos) << annotated;
    EXPECT_NE(annotated.find("2... Qg5 $4 {[%eval "), std::string::npos) << annotated;
    EXPECT_EQ(std::count(annotated.begin(), annotated.end(), '{'), 5);

    const PgnGame original = read(text);
    const PgnGame back = read(review->annotatedPGN("*", PgnTags{}));
    EXPECT_EQ(back.san, original.san);
    EXPECT_EQ(back.result, "*");
}

TEST_F(ReviewFixture, ReviewsAGameEndingInMateWithoutAJudgementAfterTheMate) {
    const auto review = reviewed("1. f3 e5 2. g4 Qh4# 0-1");
    ASSERT_TRUE(review);
    ASSERT_EQ(review->evaluations().size(), 5u);
    EXPECT_EQ(review->evaluations().back().score, -SEARCH::MATE0);
    EXPECT_TRUE(review->evaluations().back().best.isEmpty());
    EXPECT_EQ(review->whiteWinChances().back(), 0);
    const std::vector<MoveReview> moves = review->moves();
    EXPECT_EQ(moves[2].kind, MoveClass::Blunder);  // 2. g4 allows the mate
    EXPECT_EQ(moves[3].kind, MoveClass::Good);
    const std::string annotated = oneLine(review->annotatedPGN("0-1", PgnTags{}));
    EXPECT_NE(annotated.find("2... Qh4# 0-1"), std::string::npos) << annotated;
}

}  // namespace
