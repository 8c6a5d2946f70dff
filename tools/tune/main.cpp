// orvane-tune: the data and the fit of the full-strength player's evaluation weights.
//
//   orvane-tune selfplay --games N [--nodes K] [--seed S] [--set default|full] [--out FILE]
//       self-play games at K nodes a move; their quiet positions, labelled with the result,
//       as "<FEN> [<result>]" lines
//   orvane-tune error --data FILE... [--set default|full] [--threads T]
//       the fitted K and the mean squared error of a set over the data
//   orvane-tune tune --data FILE... --out FILE [--set default|full] [--threads T]
//       [--rounds R] [--minutes M] [--max-positions N] [--seed S]
//       K fitted to the starting set, then the weights; the result written as the table
//       the build embeds (data/eval/full_strength_weights.inc)
//   orvane-tune print [--set default|full]
//       a set as that table
// See tools/tune/README.md for the recipe.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "registry.h"
#include "selfplay.h"
#include "texel.h"

using namespace orvane;

namespace {

struct Args {
    std::string command;
    std::vector<std::string> data;
    std::string out;
    std::string set = "default";
    long games = 0;
    int nodes = 10000;
    uint64_t seed = 1;
    int threads = 1;
    int rounds = 1000;
    double minutes = 1e9;
    long maxPositions = -1;
};

int usage() {
    std::cerr
        << "usage: orvane-tune selfplay --games N [--nodes K] [--seed S] [--set default|full] [--out FILE]\n"
           "       orvane-tune error --data FILE... [--set default|full] [--threads T]\n"
           "       orvane-tune tune --data FILE... --out FILE [--set default|full] [--threads T]\n"
           "                   [--rounds R] [--minutes M] [--max-positions N] [--seed S]\n"
           "       orvane-tune print [--set default|full]\n";
    return 2;
}

bool number(const char* text, long long& v) {
    char* end = nullptr;
    v = std::strtoll(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

bool parse(int argc, char** argv, Args& a) {
    if (argc < 2) return false;
    a.command = argv[1];
    for (int i = 2; i < argc; i++) {
        const std::string k = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        long long n = 0;
        const bool isNumber = number(v, n);
        if (k == "--data")
            a.data.push_back(v);
        else if (k == "--out")
            a.out = v;
        else if (k == "--set" && (std::string(v) == "default" || std::string(v) == "full"))
            a.set = v;
        else if (k == "--games" && isNumber && n > 0)
            a.games = static_cast<long>(n);
        else if (k == "--nodes" && isNumber && n > 0 && n < 100000000)
            a.nodes = static_cast<int>(n);
        else if (k == "--seed" && isNumber && n >= 0)
            a.seed = static_cast<uint64_t>(n);
        else if (k == "--threads" && isNumber && n > 0 && n <= 64)
            a.threads = static_cast<int>(n);
        else if (k == "--rounds" && isNumber && n > 0 && n < 1000000)
            a.rounds = static_cast<int>(n);
        else if (k == "--max-positions" && isNumber && n > 0)
            a.maxPositions = static_cast<long>(n);
        else if (k == "--minutes") {
            char* end = nullptr;
            a.minutes = std::strtod(v, &end);
            if (*end != '\0' || !(a.minutes > 0)) return false;
        } else {
            std::cerr << "bad argument: " << k << " " << v << "\n";
            return false;
        }
    }
    return true;
}

const EvalWeights& setOf(const Args& a) {
    return a.set == "full" ? fullStrengthEvalWeights : defaultEvalWeights;
}

int selfPlay(const Args& a) {
    if (a.games <= 0) return usage();
    std::ofstream file;
    if (!a.out.empty()) {
        file.open(a.out);
        if (!file) {
            std::cerr << "cannot write " << a.out << "\n";
            return 1;
        }
    }
    std::ostream& out = a.out.empty() ? std::cout : file;
    auto reg = makeRegistry(a.seed);
    SelfPlayOptions options;
    options.nodes = a.nodes;
    options.weights = &setOf(a);
    SeededRandom seeds(a.seed);
    double score = 0;
    long positions = 0;
    for (long g = 0; g < a.games; g++) {
        const SelfPlayGame game = playSelfPlayGame(*reg, options, seeds.next());
        for (const LabelledPosition& p : game.positions) out << p.fen << " [" << resultTag(p.result) << "]\n";
        out.flush();
        score += game.result;
        positions += static_cast<long>(game.positions.size());
        if ((g + 1) % 10 == 0 || g + 1 == a.games)
            std::fprintf(stderr, "%ld games, White %.1f%%, %ld positions\n", g + 1, 100 * score / (g + 1),
                         positions);
    }
    return out ? 0 : 1;
}

std::vector<TuneSample> load(const Registry& reg, const Args& a, bool& ok) {
    std::vector<TuneSample> all;
    ok = !a.data.empty();
    for (const std::string& path : a.data) {
        std::ifstream in(path);
        if (!in) {
            std::cerr << "cannot read " << path << "\n";
            ok = false;
            continue;
        }
        DatasetRead r = readDataset(reg, in);
        if (r.rejected > 0)
            std::cerr << path << ": " << r.rejected << " lines refused, first " << r.error << "\n";
        all.insert(all.end(), r.samples.begin(), r.samples.end());
    }
    if (a.maxPositions > 0 && static_cast<long>(all.size()) > a.maxPositions) {
        SeededRandom rnd(a.seed);
        for (size_t i = all.size() - 1; i > 0; i--) std::swap(all[i], all[rnd.next() % (i + 1)]);
        all.erase(all.begin() + a.maxPositions, all.end());
    }
    std::cerr << all.size() << " positions\n";
    return all;
}

int errorCmd(const Args& a) {
    auto reg = makeRegistry(a.seed);
    bool ok = false;
    const std::vector<TuneSample> samples = load(*reg, a, ok);
    if (!ok || samples.empty()) return 1;
    TexelTuner tuner(*reg, samples, a.threads);
    const double k = tuner.fitK(setOf(a));
    std::printf("K %.4f error %.6f\n", k, tuner.error(setOf(a), k));
    return 0;
}

int tuneCmd(const Args& a) {
    if (a.out.empty()) return usage();
    auto reg = makeRegistry(a.seed);
    bool ok = false;
    const std::vector<TuneSample> samples = load(*reg, a, ok);
    if (!ok || samples.empty()) return 1;
    TexelTuner tuner(*reg, samples, a.threads);
    const EvalWeights& start = setOf(a);
    const double k = tuner.fitK(start);
    const double before = tuner.error(start, k);
    std::fprintf(stderr, "K %.4f, error %.6f\n", k, before);
    const auto t0 = std::chrono::steady_clock::now();
    double after = before;
    const EvalWeights tuned = tuner.localSearch(start, k, a.rounds, [&](const TexelTuner::Progress& p) {
        after = p.error;
        const double min = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 60;
        std::fprintf(stderr, "round %d: error %.6f, %d weights moved, %.1f min\n", p.round, p.error,
                     p.changed, min);
        return min >= a.minutes;
    });
    char summary[256];
    std::snprintf(summary, sizeof summary,
                  "Generated by orvane-tune (tools/tune): the full-strength evaluation weights,\n"
                  "fitted to %zu positions; K %.4f, mean squared error %.6f before, %.6f after.",
                  samples.size(), k, before, after);
    std::ofstream out(a.out);
    out << weightsInitializer(tuned, summary);
    if (!out) {
        std::cerr << "cannot write " << a.out << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) return usage();
    if (a.command == "selfplay") return selfPlay(a);
    if (a.command == "error") return errorCmd(a);
    if (a.command == "tune") return tuneCmd(a);
    if (a.command == "print") {
        std::cout << weightsInitializer(setOf(a),
                                        "Generated by orvane-tune (tools/tune): the " + a.set + " set.");
        return 0;
    }
    return usage();
}
