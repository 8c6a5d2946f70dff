#include "texel.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <thread>

#include "registry.h"

namespace orvane {

namespace {

// Weights used as divisors stay at 1 or more.
int lowestValue(std::string_view name) { return name == "threatDivisor" ? 1 : -100000; }

struct Param {
    int* value;
    int lowest;
    int step;
};

std::vector<Param> paramsOf(EvalWeights& w) {
    std::vector<Param> params;
    forEachWeight(w, [&](std::string_view name, std::span<int> run) {
        for (int& v : run) params.push_back({&v, lowestValue(name), std::max(1, std::abs(v) / 8)});
    });
    return params;
}

bool readResult(std::string_view tag, float& result) {
    if (tag == "1.0" || tag == "1-0" || tag == "1")
        result = 1.0f;
    else if (tag == "0.5" || tag == "1/2-1/2")
        result = 0.5f;
    else if (tag == "0.0" || tag == "0-1" || tag == "0")
        result = 0.0f;
    else
        return false;
    return true;
}

}  // namespace

DatasetRead readDataset(const Registry& reg, std::istream& in) {
    DatasetRead out;
    long lineNumber = 0;
    auto reject = [&](const std::string& why) {
        if (out.rejected++ == 0) out.error = "line " + std::to_string(lineNumber) + ": " + why;
    };
    for (std::string line; std::getline(in, line);) {
        lineNumber++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t open = line.rfind('['), close = line.rfind(']');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            reject("no [result]");
            continue;
        }
        float result = 0.5f;
        if (!readResult(std::string_view(line).substr(open + 1, close - open - 1), result)) {
            reject("unknown result");
            continue;
        }
        FenResult r = reg.TextIO.readFEN(std::string_view(line).substr(0, open));
        if (!r) {
            reject(r.error);
            continue;
        }
        out.samples.push_back({*r.pos, result});
    }
    return out;
}

double expectedScore(double k, int whiteEval) { return 1.0 / (1.0 + std::pow(10.0, -k * whiteEval / 400.0)); }

TexelTuner::TexelTuner(const Registry& reg, const std::vector<TuneSample>& samples, int threads)
    : samples(samples), current(std::make_unique<EvalWeights>()) {
    for (int t = 0; t < std::max(1, threads); t++) {
        evals.push_back(std::make_unique<EVALUATE>(reg.BitBoard, reg.Kpk, reg.blocks, *current));
        evals.back()->initAll();
    }
}

TexelTuner::~TexelTuner() = default;

double TexelTuner::error(const EvalWeights& w, double k) const {
    if (samples.empty()) return 0;
    *current = w;
    for (auto& ev : evals) ev->ClearHash();
    const size_t threads = evals.size();
    std::vector<double> sums(threads, 0.0);
    std::vector<std::thread> workers;
    const size_t n = samples.size(), per = (n + threads - 1) / threads;
    for (size_t t = 0; t < threads; t++) {
        workers.emplace_back([&, t]() {
            EVALUATE& ev = *evals[t];
            double sum = 0;
            const size_t end = std::min(n, (t + 1) * per);
            for (size_t i = t * per; i < end; i++) {
                const TuneSample& s = samples[i];
                const int e = ev.evalPos(s.pos);
                const double d = s.result - expectedScore(k, s.pos.whiteMove ? e : -e);
                sum += d * d;
            }
            sums[t] = sum;
        });
    }
    for (std::thread& th : workers) th.join();
    double total = 0;
    for (double s : sums) total += s;
    return total / static_cast<double>(n);
}

double TexelTuner::fitK(const EvalWeights& w) const {
    // Golden-section search on [0.05, 4].
    double a = 0.05, b = 4.0;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    double ec = error(w, c), ed = error(w, d);
    while (b - a > 1e-3) {
        if (ec < ed) {
            b = d;
            d = c;
            ed = ec;
            c = b - g * (b - a);
            ec = error(w, c);
        } else {
            a = c;
            c = d;
            ec = ed;
            d = a + g * (b - a);
            ed = error(w, d);
        }
    }
    return (a + b) / 2;
}

EvalWeights TexelTuner::localSearch(const EvalWeights& start, double k, int maxRounds,
                                    const std::function<bool(const Progress&)>& stopAfterRound) const {
    EvalWeights w = start;
    std::vector<Param> params = paramsOf(w);
    double best = error(w, k);
    for (int round = 1; round <= maxRounds; round++) {
        int changed = 0;
        bool anyAboveOne = false;
        for (Param& p : params) {
            const int old = *p.value;
            bool improved = false;
            for (int dir : {+1, -1}) {
                const int v = old + dir * p.step;
                if (v < p.lowest) continue;
                *p.value = v;
                const double e = error(w, k);
                if (e < best) {
                    best = e;
                    improved = true;
                    break;
                }
                *p.value = old;
            }
            if (improved)
                changed++;
            else if (p.step > 1)
                p.step /= 2;
            anyAboveOne = anyAboveOne || p.step > 1;
        }
        if (stopAfterRound && stopAfterRound({round, best, changed})) break;
        if (changed == 0 && !anyAboveOne) break;
    }
    return w;
}

std::string weightsInitializer(const EvalWeights& w, const std::string& headerComment) {
    std::ostringstream out;
    std::istringstream comment(headerComment);
    for (std::string line; std::getline(comment, line);) out << "// " << line << "\n";
    forEachWeight(w, [&](std::string_view name, std::span<const int> run) {
        out << "." << name << " = ";
        if (run.size() == 1) {
            out << run[0];
        } else {
            out << "{";
            for (size_t i = 0; i < run.size(); i++) out << (i ? ", " : "") << run[i];
            out << "}";
        }
        out << ",\n";
    });
    return out.str();
}

}  // namespace orvane
