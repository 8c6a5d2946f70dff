// The tuner: reading its data, fitting K and the weights, and writing the embedded table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "registry.h"
#include "texel.h"

namespace orvane {
namespace {

class TuneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { reg = makeRegistry(3).release(); }
    static void TearDownTestSuite() {
        delete reg;
        reg = nullptr;
    }

    // Positions along seeded random games, labelled with the expected score that the set
    // gives them at K: the error is least at that set and that K.
    static std::vector<TuneSample> labelled(const EvalWeights& truth, double k, int games) {
        SeededRandom rnd(99);
        EVALUATE ev(reg->BitBoard, reg->Kpk, {}, truth);
        ev.initAll();
        std::vector<TuneSample> out;
        MoveList moves;
        UNDOINFO undo;
        for (int g = 0; g < games; g++) {
            POSITION pos = *reg->TextIO.readFEN(TEXTIO::startPosFEN).pos;
            for (int ply = 0; ply < 80; ply++) {
                reg->MoveGen.legalMoves(pos, moves);
                if (moves.size == 0) break;
                pos.makeMove(moves.m[rnd.next() % static_cast<uint64_t>(moves.size)], undo);
                reg->TextIO.fixupEPSquare(pos);
                const int e = ev.evalPos(pos);
                out.push_back({pos, static_cast<float>(expectedScore(k, pos.whiteMove ? e : -e))});
            }
        }
        return out;
    }

    static Registry* reg;
};
Registry* TuneTest::reg = nullptr;

TEST_F(TuneTest, DatasetLinesAreReadOrRefused) {
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    struct Case {
        std::string text;
        size_t samples;
        long rejected;
        float firstResult;
    };
    const Case cases[] = {
        {start + " [1.0]\n" + start + " [0.5]\r\n", 2, 0, 1.0f},
        {start + " [0-1]\n# a comment\n\n", 1, 0, 0.0f},
        {start + " [1/2-1/2]\n", 1, 0, 0.5f},
        {start + "\n", 0, 1, 0},                                                       // no result
        {start + " [0.7]\n", 0, 1, 0},                                                 // not a result
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1 [1.0]\n", 0, 1, 0},  // bad FEN
        {"8/8/8/8/8/8/8/8 w - - 0 1 [1.0]\n" + start + " [0.0]\n", 1, 1, 0.0f},        // no kings
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        const DatasetRead r = readDataset(*reg, in);
        EXPECT_EQ(r.samples.size(), c.samples) << c.text;
        EXPECT_EQ(r.rejected, c.rejected) << c.text;
        EXPECT_EQ(r.error.empty(), c.rejected == 0) << c.text;
        if (!r.samples.empty()) {
            EXPECT_EQ(r.samples[0].result, c.firstResult) << c.text;
        }
    }
}

TEST_F(TuneTest, KIsFittedToTheLabels) {
    for (double k : {0.6, 1.4}) {
        const std::vector<TuneSample> samples = labelled(defaultEvalWeights, k, 20);
        const TexelTuner tuner(*reg, samples, 2);
        EXPECT_NEAR(tuner.fitK(defaultEvalWeights), k, 0.01);
        EXPECT_LT(tuner.error(defaultEvalWeights, k), 1e-9);
    }
}

TEST_F(TuneTest, LocalSearchMovesTheWeightsTowardTheLabellingSet) {
    EvalWeights truth = defaultEvalWeights;
    truth.rookOpenFile = 60;
    truth.materialAdjust[4] = -30;  // pawns
    truth.bishopMobility[6] = 30;
    const double k = 1.0;
    const std::vector<TuneSample> samples = labelled(truth, k, 40);
    const TexelTuner tuner(*reg, samples, 3);
    const double before = tuner.error(defaultEvalWeights, k);
    int rounds = 0;
    const EvalWeights fitted =
        tuner.localSearch(defaultEvalWeights, k, 3, [&](const TexelTuner::Progress& p) {
            rounds = p.round;
            return false;
        });
    EXPECT_EQ(rounds, 3);
    EXPECT_LT(tuner.error(fitted, k), before / 4);
    EXPECT_GT(fitted.rookOpenFile, defaultEvalWeights.rookOpenFile);
    EXPECT_LT(fitted.materialAdjust[4], 0);
    EXPECT_GT(fitted.bishopMobility[6], defaultEvalWeights.bishopMobility[6]);
}

TEST_F(TuneTest, TheTableNamesEveryWeight) {
    EvalWeights w = defaultEvalWeights;
    w.tempo = 7;
    w.rookMobility[14] = -3;
    const std::string text = weightsInitializer(w, "first\nsecond");
    EXPECT_EQ(text.rfind("// first\n// second\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n.tempo = 7,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n.rookMobility = {-10, -7, -4, -1, 2, 5, 7, 9, 11, 12, 13, 14, 14, 14, -3},\n"),
              std::string::npos)
        << text;
    int names = 0, lines = 0;
    forEachWeight(w, [&](std::string_view name, std::span<int>) {
        names++;
        EXPECT_NE(text.find("\n." + std::string(name) + " = "), std::string::npos) << name;
    });
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines += line.rfind(".", 0) == 0;
    EXPECT_EQ(lines, names);
}

// The committed table is the writer's text for the set the build embeds: no weight of the
// set is left to its default by a table that misses it.
TEST_F(TuneTest, TheEmbeddedTableListsEveryWeightOfTheSet) {
    std::ifstream in(ORVANE_FULL_STRENGTH_TABLE);
    ASSERT_TRUE(in) << ORVANE_FULL_STRENGTH_TABLE;
    std::string table, written;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("//", 0) != 0) table += line + "\n";
    std::istringstream gen(weightsInitializer(fullStrengthEvalWeights, ""));
    for (std::string line; std::getline(gen, line);)
        if (line.rfind("//", 0) != 0) written += line + "\n";
    EXPECT_EQ(table, written);
}

}  // namespace
}  // namespace orvane
