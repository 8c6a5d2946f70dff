#include "think.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "registry.h"

using namespace orvane;

namespace {

// The browser build's tests run without threads: there the thinker answers on the test's own.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool haveThreads = false;
#else
constexpr bool haveThreads = true;
#endif

// A registry whose random source a test reseeds before each computer move, so that the
// synchronous player draws what a request with that seed draws.
struct SeedableRegistry {
    SeededRandom rnd{3};
    std::unique_ptr<Registry> reg;
    SeedableRegistry() {
        reg = std::make_unique<Registry>(steadyMillis, [this] { return rnd(); });
        reg->initAll();
    }
};

// Waits for the worker's answer (or for none to come) with a generous bound.
struct AnswerBox {
    std::mutex m;
    std::condition_variable cv;
    std::vector<ThinkAnswer> answers;
    THINK_WORKER::Done done() {
        return [this](const ThinkAnswer& a) {
            std::lock_guard lock(m);
            answers.push_back(a);
            cv.notify_all();
        };
    }
    std::optional<ThinkAnswer> wait(size_t count = 1) {
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::minutes(2), [&] { return answers.size() >= count; })) return {};
        return answers[count - 1];
    }
};

bool waitIdle(const THINK_WORKER& w) {
    for (int i = 0; i < 12000 && !w.idle(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return w.idle();
}

struct LineCase {
    const char* fen;  // nullptr: the initial position, with the book
    int difficulty;
    int plies;
};

// The player plays both sides of a short line, once by its own synchronous call and once
// through the worker on a copy of the registry's tables: every answer and every node count
// agrees, so the table, killers and caches carry over from move to move alike.
TEST(ThinkWorker, AnswersAsTheSynchronousPlayerMoveForMove) {
    const LineCase cases[] = {
        {nullptr, 0, 6},
        {nullptr, 60, 12},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 1, 4},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", 35, 4},
        {"r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10", 75, 6},
        {"r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10", 120, 4},
        {"8/5pk1/6p1/8/3K4/8/5PP1/8 w - - 0 40", 160, 4},
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 199, 3},
        // A rook up at the fifty-move mark, and a bare ending that claims at once.
        {"8/8/4k3/8/8/r2QK3/8/8 w - - 99 80", 60, 2},
        {"8/8/4k3/8/8/3NK3/8/8 b - - 100 80", 60, 1},
    };
    std::optional<THINK_WORKER> worker;
    if (haveThreads) worker.emplace();
    THINKER here;
    int searches = 0;
    for (const LineCase& c : cases) {
        SeedableRegistry s;
        Registry& reg = *s.reg;
        reg.difficulty = c.difficulty;
        GAME& game = reg.newGame([&](bool white) -> std::unique_ptr<PLAYER> {
            if (white) return reg.HumanPlayer.clone();
            return reg.ComputerPlayer.clone();
        });
        if (c.fen) {
            ASSERT_TRUE(game.processString(std::string("setpos ") + c.fen)) << c.fen;
        }
        auto* computer = dynamic_cast<COMP_PLAYER*>(game.blackPlayer.get());
        if (!computer) computer = dynamic_cast<COMP_PLAYER*>(game.whitePlayer.get());
        ASSERT_NE(computer, nullptr);
        COMP_PLAYER& player = *computer;
        const auto tables = ThinkTables::of(reg);
        AnswerBox box;
        for (int ply = 0; ply < c.plies && game.getGameState() == GAMESTATE::ALIVE; ply++) {
            const uint64_t seed = 1000 + ply;
            ThinkRequest r = thinkRequest(game, player, reg.TextIO, seed);
            r.tables = tables;
            std::optional<ThinkAnswer> bg;
            if (worker) {
                worker->submit(r, box.done());
                bg = box.wait(ply + 1);
            } else {
                bg = here.answer(r);
            }
            ASSERT_TRUE(bg) << "no answer";
            s.rnd = SeededRandom(seed);
            const std::string sync = player.getCommand(game.pos);
            const std::string where = std::string(c.fen ? c.fen : "start") + " d" +
                                      std::to_string(c.difficulty) + " ply " + std::to_string(ply);
            ASSERT_NE(sync, "") << where;
            EXPECT_EQ(bg->command, sync) << where;
            EXPECT_EQ(bg->nodes, player.lastSearchNodes) << where;
            searches += player.lastSearchNodes > 0;
            EXPECT_FALSE(bg->cancelled);
            EXPECT_EQ(bg->error, "");
            if (sync == "swap") break;
            // The same player answers for either side.
            ASSERT_TRUE(game.processString(sync)) << where << " " << sync;
        }
    }
    EXPECT_GT(searches, 20);  // most answers come from a search, not the book
}

// A full-strength request with a time far beyond the test's: a stop ends it long before.
ThinkRequest longSearch(const GAME& game, const COMP_PLAYER& player, const TEXTIO& textIO) {
    ThinkRequest r = thinkRequest(game, player, textIO, 1);
    r.bookEnabled = false;
    r.minTimeMillis = r.maxTimeMillis = 3'600'000;
    return r;
}

struct WorkerStops : ::testing::Test {
    std::unique_ptr<Registry> reg = makeRegistry(2);
    GAME* game = nullptr;
    COMP_PLAYER* player = nullptr;
    void SetUp() override {
        if (!haveThreads) GTEST_SKIP() << "no threads in this build";
    }
    WorkerStops() {
        reg->difficulty = COMP_PLAYER::FULL_STRENGTH;
        game = &reg->newGame([&](bool white) -> std::unique_ptr<PLAYER> {
            if (white) return reg->HumanPlayer.clone();
            return reg->ComputerPlayer.clone();
        });
        player = static_cast<COMP_PLAYER*>(game->blackPlayer.get());
    }
};

TEST_F(WorkerStops, ACancelledSearchEndsAndNeverAnswers) {
    THINK_WORKER worker;
    AnswerBox box;
    worker.submit(longSearch(*game, *player, reg->TextIO), box.done());
    EXPECT_FALSE(worker.idle());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the search under way
    worker.cancel();
    ASSERT_TRUE(waitIdle(worker)) << "the search went on after the stop";
    EXPECT_TRUE(box.answers.empty());

    // The worker takes the next request as usual.
    ThinkRequest quick = thinkRequest(*game, *player, reg->TextIO, 1);
    quick.fullStrength = false;
    quick.maxDepth = 1;
    quick.maxNodes = 500;
    worker.submit(quick, box.done());
    const std::optional<ThinkAnswer> a = box.wait();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->cancelled);
    EXPECT_TRUE(reg->TextIO.uciStringToMove(a->command)) << a->command;
}

TEST_F(WorkerStops, ANewRequestReplacesTheOneThatRuns) {
    THINK_WORKER worker;
    AnswerBox first, second;
    worker.submit(longSearch(*game, *player, reg->TextIO), first.done());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ThinkRequest quick = thinkRequest(*game, *player, reg->TextIO, 1);
    quick.fullStrength = false;
    quick.maxDepth = 0;
    quick.maxNodes = 0;
    worker.submit(quick, second.done());
    ASSERT_TRUE(second.wait());
    EXPECT_TRUE(first.answers.empty());
}

TEST_F(WorkerStops, TheWorkerEndsWithASearchUnderWay) {
    AnswerBox box;
    {
        THINK_WORKER worker;
        worker.submit(longSearch(*game, *player, reg->TextIO), box.done());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }  // the destructor stops the search and joins the thread
    EXPECT_TRUE(box.answers.empty());
}

TEST(Thinker, RequestsThatDoNotReadAreRefusedWithAReason) {
    struct Case {
        const char* fen;
        std::vector<std::string> moves;
        const char* error;
    };
    const Case cases[] = {
        {"not a position", {}, "start position: "},
        {TEXTIO::startPosFEN, {"e2e4", "e2e4"}, "move 2 \"e2e4\" is not legal"},
        {TEXTIO::startPosFEN, {"e2e4", "zz"}, "move 2 \"zz\" is not legal"},
        {TEXTIO::startPosFEN, {"e7e5"}, "move 1 \"e7e5\" is not legal"},
    };
    THINKER thinker;
    for (const Case& c : cases) {
        ThinkRequest r;
        r.startFen = c.fen;
        r.moves = c.moves;
        const ThinkAnswer a = thinker.answer(r);
        EXPECT_EQ(a.command, "") << c.error;
        EXPECT_TRUE(a.error.starts_with(c.error)) << a.error;
    }
}

// Without a registry's tables the thinker draws its own from its seed: the same seed gives
// the same book, so the same request gets the same answer.
TEST(Thinker, ItsOwnTablesFollowItsSeed) {
    ThinkRequest r;
    r.startFen = TEXTIO::startPosFEN;
    r.moves = {"e2e4"};
    r.maxDepth = 2;
    r.maxNodes = 30000;
    r.session = 1;
    r.seed = 77;
    THINKER a(9), b(9);
    const ThinkAnswer x = a.answer(r), y = b.answer(r);
    EXPECT_EQ(x.command, y.command);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.nodes, 0);  // a book move
}

}  // namespace

namespace {

TEST(ThinkText, RequestsAndAnswersComeBackAsTheyWere) {
    ThinkRequest r;
    r.startFen = "8/8/4k3/8/8/3NK3/8/8 b - - 100 80";
    r.moves = {"e6d5", "e3f4", "e7e8q"};
    r.maxDepth = 98;
    r.maxNodes = -1;
    r.fullStrength = true;
    r.minTimeMillis = 1000;
    r.maxTimeMillis = 0.1;
    r.bookEnabled = false;
    r.randomMode = true;
    r.session = 18446744073709551615ull;
    r.seed = 9007199254740993ull;
    const ThinkRequestText back = requestFromText(toText(r));
    ASSERT_TRUE(back.request) << back.error;
    const ThinkRequest& b = *back.request;
    EXPECT_EQ(b.startFen, r.startFen);
    EXPECT_EQ(b.moves, r.moves);
    EXPECT_EQ(b.maxDepth, r.maxDepth);
    EXPECT_EQ(b.maxNodes, r.maxNodes);
    EXPECT_EQ(b.fullStrength, r.fullStrength);
    EXPECT_EQ(b.minTimeMillis, r.minTimeMillis);
    EXPECT_EQ(b.maxTimeMillis, r.maxTimeMillis);
    EXPECT_EQ(b.bookEnabled, r.bookEnabled);
    EXPECT_EQ(b.randomMode, r.randomMode);
    EXPECT_EQ(b.session, r.session);
    EXPECT_EQ(b.seed, r.seed);

    const ThinkRequestText none = requestFromText(toText(ThinkRequest{}));
    ASSERT_TRUE(none.request) << none.error;
    EXPECT_TRUE(none.request->moves.empty());

    ThinkAnswer a;
    a.command = "draw rep f6g8";
    a.nodes = 123456;
    a.cancelled = true;
    a.error = "two\nlines";
    const ThinkAnswerText ab = answerFromText(toText(a));
    ASSERT_TRUE(ab.answer) << ab.error;
    EXPECT_EQ(ab.answer->command, a.command);
    EXPECT_EQ(ab.answer->nodes, a.nodes);
    EXPECT_TRUE(ab.answer->cancelled);
    EXPECT_EQ(ab.answer->error, "two lines");
}

TEST(ThinkText, TextThatDoesNotReadWholeIsRefused) {
    ThinkRequest r;
    r.startFen = TEXTIO::startPosFEN;
    const std::string good = toText(r);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"", "no line \"fen\""},
        {good.substr(0, good.find("\nseed")), "no line \"seed\""},
        {good + "\nextra 1", "text after the last line"},
        {replaced("maxDepth 0", "maxDepth 0x"), "\"maxDepth\" is not a fitting number"},
        {replaced("maxNodes 0", "maxNodes 99999999999"), "\"maxNodes\" is not a fitting number"},
        {replaced("book 1", "book 2"), "\"book\" is not a fitting number"},
        {replaced("minTime 0", "minTime nan"), "\"minTime\" is not a fitting number"},
        {replaced("minTime 0", "minTime "), "\"minTime\" is not a fitting number"},
        {replaced("seed 0", "seed -1"), "\"seed\" is not a fitting number"},
        {replaced("moves", "move"), "expected \"moves\""},
        {replaced("moves", "movesx"), "expected \"moves\""},
    };
    for (const Case& c : cases) {
        const ThinkRequestText t = requestFromText(c.text);
        EXPECT_FALSE(t.request) << c.why;
        EXPECT_NE(t.error.find(c.why), std::string::npos) << t.error;
    }
    EXPECT_FALSE(answerFromText("command e2e4\nnodes -1\ncancelled 0\nerror ").answer);
    EXPECT_FALSE(answerFromText("command e2e4\nnodes 1").answer);
}

}  // namespace
