#include "review.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "comp_player.h"
#include "registry.h"

namespace orvane {

namespace {

constexpr std::string_view STORE_HEADER = "orvane-review 1";

bool isMateScore(int score) { return std::abs(score) > SEARCH::MATE0 / 2; }

// Moves to mate as a search score counts them: positive when the side to move mates.
int mateMoves(int score) {
    return score > 0 ? (SEARCH::MATE0 - score + 1) / 2 : -((SEARCH::MATE0 + score) / 2);
}

// The score of a position without a legal move: mated, or stalemate.
int terminalScore(MOVEGEN& mg, POSITION& pos) { return mg.inCheck(pos) ? -SEARCH::MATE0 : 0; }

// Weighted by how much the winning chances move around a move: a move in a quiet stretch
// weighs less than one where the game turns. Windows of a tenth of the game (2 to 8 moves)
// over White's chances; the weight is the window's standard deviation, kept to 0.5..12.
std::vector<double> volatilityWeights(const std::vector<double>& whiteWins, std::size_t moveCount) {
    const std::size_t window = std::clamp<std::size_t>(moveCount / 10, 2, 8);
    std::vector<double> w(moveCount, 0.5);
    for (std::size_t i = 0; i < moveCount; i++) {
        // The window ending at the position after move i, or the first one.
        const std::size_t end = std::max(i + 2, window);
        const std::size_t last = std::min(end, whiteWins.size());
        const std::size_t first = last >= window ? last - window : 0;
        double mean = 0;
        for (std::size_t k = first; k < last; k++) mean += whiteWins[k];
        mean /= static_cast<double>(last - first);
        double var = 0;
        for (std::size_t k = first; k < last; k++) var += (whiteWins[k] - mean) * (whiteWins[k] - mean);
        w[i] = std::clamp(std::sqrt(var / static_cast<double>(last - first)), 0.5, 12.0);
    }
    return w;
}

// The score of the side to move as White's, in pawns, or #N (negative: Black mates).
std::string whiteScoreText(int score, bool whiteMove) {
    const int sign = whiteMove ? 1 : -1;
    if (isMateScore(score)) return std::string(1, '#').append(std::to_string(sign * mateMoves(score)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", sign * score / 100.0);
    return buf;
}

std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') i++;
        const std::size_t from = i;
        while (i < line.size() && line[i] != ' ') i++;
        if (i > from) out.push_back(line.substr(from, i - from));
    }
    return out;
}

}  // namespace

double winChance(int score, double scale) {
    if (isMateScore(score)) return score > 0 ? 100 : 0;
    return 50 + 50 * (2 / (1 + std::exp(-scale * score)) - 1);
}

double moveAccuracy(double drop) {
    return std::clamp(103.1668 * std::exp(-0.04354 * drop) - 3.1669, 0.0, 100.0);
}

GAME_REVIEW::GAME_REVIEW(std::unique_ptr<Registry> r, const POSITION& start, std::vector<MOVE> moves,
                         ReviewSettings s)
    : ownRegistry(std::move(r)),
      reg(*ownRegistry),
      book(reg.TextIO, reg.MoveGen, noSkipping, reg.log),
      settings_(s),
      moves_(std::move(moves)),
      tt(reg.TranspositionTable.clone()) {
    positions_.reserve(moves_.size() + 1);
    positions_.push_back(start);
    for (const MOVE& m : moves_) {
        POSITION p = positions_.back();
        UNDOINFO ui;
        p.makeMove(m, ui);
        reg.TextIO.fixupEPSquare(p);
        positions_.push_back(p);
    }
    for (const POSITION& p : positions_) keys_.push_back(p.zobristHash());
    book.initBook(false);
}

GAME_REVIEW::~GAME_REVIEW() = default;

std::unique_ptr<GAME_REVIEW> GAME_REVIEW::make(std::string_view startFEN, const std::vector<MOVE>& moves,
                                               ReviewSettings settings, std::string* error) {
    auto refuse = [&](std::string why) -> std::unique_ptr<GAME_REVIEW> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto r = makeRegistry(REGISTRY_SEED);
    r->limitEvaluationCaches(EVALUATE::BOUNDED_PAWN_CACHE_BITS, EVALUATE::BOUNDED_KING_SAFETY_CACHE_BITS);
    const FenResult fen = r->TextIO.readFEN(startFEN);
    if (!fen) return refuse("the start position does not read: " + fen.error);
    // The moves as this engine knows them: from, to and promotion of a legal move.
    std::vector<MOVE> legal;
    POSITION p = *fen.pos;
    for (std::size_t i = 0; i < moves.size(); i++) {
        const MoveList list = r->MoveGen.legalMoves(p);
        const MOVE* found =
            std::find_if(list.m, list.m + list.size, [&](const MOVE& m) { return m.equalsMove(moves[i]); });
        if (found == list.m + list.size)
            return refuse("move " + std::to_string(i + 1) + " (" + TEXTIO::moveToUCIString(moves[i]) +
                          ") is not legal where it is played");
        legal.push_back(*found);
        UNDOINFO ui;
        p.makeMove(*found, ui);
        r->TextIO.fixupEPSquare(p);
    }
    return std::unique_ptr<GAME_REVIEW>(new GAME_REVIEW(std::move(r), *fen.pos, std::move(legal), settings));
}

std::unique_ptr<GAME_REVIEW> GAME_REVIEW::makeFromText(std::string_view startFEN,
                                                       const std::vector<std::string>& moves,
                                                       ReviewSettings settings, std::string* error) {
    auto refuse = [&](std::string why) -> std::unique_ptr<GAME_REVIEW> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto r = makeRegistry(REGISTRY_SEED);
    r->limitEvaluationCaches(EVALUATE::BOUNDED_PAWN_CACHE_BITS, EVALUATE::BOUNDED_KING_SAFETY_CACHE_BITS);
    const FenResult fen = r->TextIO.readFEN(startFEN);
    if (!fen) return refuse("the start position does not read: " + fen.error);
    std::vector<MOVE> legal;
    POSITION p = *fen.pos;
    for (std::size_t i = 0; i < moves.size(); i++) {
        const std::optional<MOVE> m = r->TextIO.stringToMove(p, moves[i]);
        if (!m)
            return refuse("move " + std::to_string(i + 1) + " (" + moves[i] +
                          ") is not legal where it is played");
        legal.push_back(*m);
        UNDOINFO ui;
        p.makeMove(*m, ui);
        r->TextIO.fixupEPSquare(p);
    }
    return std::unique_ptr<GAME_REVIEW>(new GAME_REVIEW(std::move(r), *fen.pos, std::move(legal), settings));
}

std::unique_ptr<GAME_REVIEW> GAME_REVIEW::make(const PgnGame& game, ReviewSettings settings,
                                               std::string* error) {
    return make(game.startFEN, game.moves, settings, error);
}

bool GAME_REVIEW::step(const std::atomic<bool>* stop) {
    if (complete()) return false;
    std::optional<PositionEval> e = judge(positionsDone(), stop);
    if (!e) return false;
    evals_.push_back(std::move(*e));
    return true;
}

std::optional<PositionEval> GAME_REVIEW::judge(int ply, const std::atomic<bool>* stop) {
    POSITION pos = positions_[static_cast<std::size_t>(ply)];
    PositionEval e;
    MoveList moves;
    reg.MoveGen.legalMoves(pos, moves);
    if (moves.size == 0) {
        e.score = terminalScore(reg.MoveGen, pos);
        return e;
    }

    // The state of a new game, so that the position alone decides the tree.
    tt.clearTable();
    tt.nextGeneration();
    reg.KillerTable.Init1();
    reg.clearEvaluationCaches();

    SearchLimits limits = COMP_PLAYER::fullStrengthLimits();
    limits.maxNodes = settings_.nodesPerPosition;
    // The soft budget ends the search between root moves; a root move that runs far past it
    // is cut off, at a node count and so still the same everywhere.
    limits.hardNodes = 4LL * settings_.nodesPerPosition;
    limits.stopFlag = stop;
    const std::vector<uint32_t> history(keys_.begin(), keys_.begin() + ply);
    const SearchResult r = SEARCH::run(reg.searchParts(limits.fullStrength), pos, history, moves, tt, limits);
    if (stop && stop->load()) return std::nullopt;

    e.best = r.best;
    e.score = r.best.score;
    e.nodes = r.nodes;
    e.line = tt.extractPVMoves(pos, r.best);
    if (e.line.size() > static_cast<std::size_t>(ReviewSettings::LINE_PLIES))
        e.line.resize(ReviewSettings::LINE_PLIES);
    return e;
}

std::optional<std::string> GAME_REVIEW::addEvaluation(std::string_view line) {
    if (complete()) return "the review is complete";
    PositionEval e;
    if (std::optional<std::string> why = readEvaluation(evals_.size(), line, e)) return why;
    evals_.push_back(std::move(e));
    return std::nullopt;
}

std::string GAME_REVIEW::evaluationText(const PositionEval& e) {
    std::string out = std::to_string(e.score);
    out += ' ';
    out += std::to_string(e.nodes);
    for (const MOVE& m : e.line) {
        out += ' ';
        out += TEXTIO::moveToUCIString(m);
    }
    return out;
}

bool GAME_REVIEW::run(const std::function<bool(int, int)>& progress, const std::atomic<bool>* stop) {
    while (!complete()) {
        if (!step(stop)) return false;
        if (progress && !progress(positionsDone(), positionCount())) return false;
    }
    return true;
}

bool GAME_REVIEW::isBookMove(int ply) const {
    const auto it = book.bookMap.find(positions_[ply].zobristHash() & 0xFFFFFF);
    if (it == book.bookMap.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const BookEntry& b) { return b.move.equalsMove(moves_[ply]); });
}

std::vector<double> GAME_REVIEW::whiteWinChances() const {
    std::vector<double> w;
    w.reserve(evals_.size());
    for (std::size_t i = 0; i < evals_.size(); i++) {
        const double mover = winChance(evals_[i].score, settings_.winScale);
        w.push_back(positions_[i].whiteMove ? mover : 100 - mover);
    }
    return w;
}

std::vector<MoveReview> GAME_REVIEW::moves() const {
    std::vector<MoveReview> out;
    const std::size_t n = evals_.empty() ? 0 : std::min(moves_.size(), evals_.size() - 1);
    out.reserve(n);
    for (std::size_t i = 0; i < n; i++) {
        POSITION before = positions_[i];
        MoveReview m;
        m.move = moves_[i];
        m.san = reg.TextIO.moveToString(before, moves_[i]);
        m.white = before.whiteMove;
        m.winBefore = winChance(evals_[i].score, settings_.winScale);
        m.winAfter = 100 - winChance(evals_[i + 1].score, settings_.winScale);
        const PositionEval& e = evals_[i];
        const bool engineChoice = e.best.equalsMove(m.move);
        // A move the engine itself chose loses nothing by its own measure: the two searches
        // merely disagree about a line that both play.
        m.drop = engineChoice ? 0 : std::max(0.0, m.winBefore - m.winAfter);
        m.accuracy = moveAccuracy(m.drop);
        if (reg.MoveGen.legalMoves(before).size == 1) {
            m.kind = MoveClass::Forced;
        } else if (isBookMove(static_cast<int>(i))) {
            m.kind = MoveClass::Book;
        } else if (m.drop >= ReviewSettings::BLUNDER) {
            m.kind = MoveClass::Blunder;
        } else if (m.drop >= ReviewSettings::MISTAKE) {
            m.kind = MoveClass::Mistake;
        } else if (m.drop >= ReviewSettings::INACCURACY) {
            m.kind = MoveClass::Inaccuracy;
        }
        m.counted = m.kind != MoveClass::Forced && m.kind != MoveClass::Book;
        if (!engineChoice && !e.best.isEmpty()) {
            POSITION p = positions_[i];
            for (const MOVE& lm : e.line) {
                m.betterLine.push_back(reg.TextIO.moveToString(p, lm));
                UNDOINFO ui;
                p.makeMove(lm, ui);
                reg.TextIO.fixupEPSquare(p);
            }
        }
        out.push_back(std::move(m));
    }
    return out;
}

SideSummary GAME_REVIEW::summary(bool white) const {
    const std::vector<MoveReview> all = moves();
    const std::vector<double> weights = volatilityWeights(whiteWinChances(), all.size());
    SideSummary s;
    double weighted = 0, weightSum = 0, inverseSum = 0;
    for (std::size_t i = 0; i < all.size(); i++) {
        const MoveReview& m = all[i];
        if (m.white != white || !m.counted) continue;
        s.moves++;
        s.inaccuracies += m.kind == MoveClass::Inaccuracy;
        s.mistakes += m.kind == MoveClass::Mistake;
        s.blunders += m.kind == MoveClass::Blunder;
        weighted += weights[i] * m.accuracy;
        weightSum += weights[i];
        // A move of accuracy 0 counts as 1: the harmonic mean stays defined and still falls
        // far for one bad move.
        inverseSum += 1 / std::max(m.accuracy, 1.0);
    }
    if (s.moves > 0) {
        // The weighted mean alone lets many good moves hide one blunder; the harmonic mean
        // alone is ruled by the worst moves. The game's accuracy is their mean.
        const double harmonic = s.moves / inverseSum;
        s.accuracy = (weighted / weightSum + harmonic) / 2;
    }
    return s;
}

std::string GAME_REVIEW::store() const {
    // A header with the game's length, the budget and the game's last position, then one line a
    // judged position: the score, the nodes and the engine's line in coordinate moves.
    std::string out = std::string(STORE_HEADER) + " " + std::to_string(moves_.size()) + " " +
                      std::to_string(settings_.nodesPerPosition) + " " + reg.TextIO.toFEN(positions_.back()) +
                      "\n";
    for (const PositionEval& e : evals_) {
        out += evaluationText(e);
        out += "\n";
    }
    return out;
}

std::optional<std::string> GAME_REVIEW::restore(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    }
    if (lines.empty() || !lines[0].starts_with(STORE_HEADER)) return "not a stored review";
    const std::vector<std::string_view> head = words(lines[0].substr(STORE_HEADER.size()));
    if (head.size() < 3) return "the stored review's first line is damaged";
    std::string lastFEN;
    for (std::size_t i = 2; i < head.size(); i++) {
        if (i > 2) lastFEN += ' ';
        lastFEN += head[i];
    }
    if (head[0] != std::to_string(moves_.size()) || lastFEN != reg.TextIO.toFEN(positions_.back()))
        return "the stored review is of another game";
    if (head[1] != std::to_string(settings_.nodesPerPosition))
        return "the stored review was made with another node budget";
    if (lines.size() - 1 > positions_.size()) return "the stored review has more positions than the game";

    std::vector<PositionEval> read;
    for (std::size_t i = 1; i < lines.size(); i++) {
        PositionEval e;
        if (std::optional<std::string> why = readEvaluation(i - 1, lines[i], e)) return why;
        read.push_back(std::move(e));
    }
    evals_ = std::move(read);
    return std::nullopt;
}

std::optional<std::string> GAME_REVIEW::readEvaluation(std::size_t ply, std::string_view line,
                                                       PositionEval& e) const {
    const std::string where = "position " + std::to_string(ply) + " of the stored review";
    const std::vector<std::string_view> w = words(line);
    if (w.size() < 2) return where + " is damaged";
    const std::optional<int> score = parseInt(w[0]), nodes = parseInt(w[1]);
    if (!score || !nodes || std::abs(*score) > SEARCH::MATE0 || *nodes < 0) return where + " is damaged";
    e = PositionEval();
    e.score = *score;
    e.nodes = *nodes;
    POSITION p = positions_[ply];
    for (std::size_t k = 2; k < w.size(); k++) {
        const std::optional<MOVE> m = reg.TextIO.stringToMove(p, w[k]);
        if (!m) return where + " has a move that is not legal: " + std::string(w[k]);
        e.line.push_back(*m);
        UNDOINFO ui;
        p.makeMove(*m, ui);
        reg.TextIO.fixupEPSquare(p);
    }
    POSITION before = positions_[ply];
    const bool hasMoves = reg.MoveGen.legalMoves(before).size > 0;
    if (hasMoves == e.line.empty()) return where + " does not fit the game";
    if (!e.line.empty()) {
        e.best = e.line.front();
        e.best.score = e.score;
    }
    return std::nullopt;
}

std::string GAME_REVIEW::annotatedPGN(std::string_view result, const PgnTags& tags) const {
    const std::vector<MoveReview> reviewed = moves();
    std::vector<PgnMoveNote> notes(reviewed.size());
    for (std::size_t i = 0; i < reviewed.size(); i++) {
        const MoveReview& m = reviewed[i];
        PgnMoveNote& n = notes[i];
        switch (m.kind) {
            case MoveClass::Inaccuracy:
                n.nags.push_back(6);
                break;
            case MoveClass::Mistake:
                n.nags.push_back(2);
                break;
            case MoveClass::Blunder:
                n.nags.push_back(4);
                break;
            default:
                break;
        }
        // The evaluation after the move, from White's side, as such comments are read; none
        // after a mating move, where there is nothing left to judge.
        const int after = evals_[i + 1].score;
        if (after != -SEARCH::MATE0)
            n.comment =
                std::string("[%eval ").append(whiteScoreText(after, positions_[i + 1].whiteMove)).append("]");
        if (m.kind == MoveClass::Inaccuracy || m.kind == MoveClass::Mistake || m.kind == MoveClass::Blunder)
            n.variation = evals_[i].line;
    }
    return PGN(reg.TextIO, reg.MoveGen).write(positions_.front(), moves_, result, tags, notes);
}

ReviewRequest reviewRequest(std::string_view startFen, const std::vector<MOVE>& moves, int nodesPerPosition,
                            int ply) {
    ReviewRequest r;
    r.startFen = startFen;
    r.moves.reserve(moves.size());
    for (const MOVE& m : moves) r.moves.push_back(TEXTIO::moveToUCIString(m));
    r.nodesPerPosition = nodesPerPosition;
    r.ply = ply;
    return r;
}

namespace {

// The lines of a text, each "name value", taken in the order of the names asked for.
class ReviewFields {
public:
    explicit ReviewFields(std::string_view text) : rest(text) {}
    std::optional<std::string_view> next(std::string_view name) {
        if (!error.empty()) return std::nullopt;
        if (rest.empty()) return fail("no line \"" + std::string(name) + "\"");
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.starts_with(name) || (line.size() > name.size() && line[name.size()] != ' '))
            return fail("expected \"" + std::string(name) + "\", found \"" + std::string(line.substr(0, 40)) +
                        "\"");
        line.remove_prefix(std::min(line.size(), name.size() + 1));
        return line;
    }
    std::optional<int> number(std::string_view name, int lo) {
        const std::optional<std::string_view> v = next(name);
        if (!v) return std::nullopt;
        const std::optional<int> n = parseInt(*v);
        if (!n || *n < lo)
            return fail("\"" + std::string(name) + "\" is not a fitting number: \"" +
                        std::string(v->substr(0, 40)) + "\"");
        return n;
    }
    bool finish() {
        if (error.empty() && !rest.empty()) error = "text after the last line";
        return error.empty();
    }
    std::string error;

private:
    std::nullopt_t fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return std::nullopt;
    }
    std::string_view rest;
};

}  // namespace

std::string toText(const ReviewRequest& r) {
    std::string t = "fen " + r.startFen + "\nmoves";
    for (const std::string& m : r.moves) t += " " + m;
    t += "\nnodes " + std::to_string(r.nodesPerPosition);
    t += "\nply " + std::to_string(r.ply);
    return t;
}

std::string toText(const ReviewAnswer& a) {
    std::string error = a.error;
    std::replace(error.begin(), error.end(), '\n', ' ');
    return "ply " + std::to_string(a.ply) + "\neval " + a.evaluation + "\nerror " + error;
}

ReviewRequestText reviewRequestFromText(std::string_view text) {
    ReviewFields f(text);
    ReviewRequest r;
    if (const auto v = f.next("fen")) r.startFen = *v;
    if (const auto v = f.next("moves"))
        for (const std::string_view m : words(*v)) r.moves.emplace_back(m);
    const std::optional<int> nodes = f.number("nodes", 1);
    const std::optional<int> ply = f.number("ply", 0);
    if (!f.finish()) return {std::nullopt, f.error};
    r.nodesPerPosition = *nodes;
    r.ply = *ply;
    return {std::move(r), ""};
}

ReviewAnswerText reviewAnswerFromText(std::string_view text) {
    ReviewFields f(text);
    ReviewAnswer a;
    const std::optional<int> ply = f.number("ply", 0);
    if (const auto v = f.next("eval")) a.evaluation = *v;
    if (const auto v = f.next("error")) a.error = *v;
    if (!f.finish()) return {std::nullopt, f.error};
    a.ply = *ply;
    return {std::move(a), ""};
}

ReviewAnswer REVIEW_JUDGE::answer(const ReviewRequest& request, const std::atomic<bool>* stop) {
    ReviewAnswer a;
    a.ply = request.ply;
    std::string key = request.startFen + "\n" + std::to_string(request.nodesPerPosition) + "\n";
    for (const std::string& m : request.moves) key += m + " ";
    if (!review || key != gameKey) {
        review.reset();
        gameKey.clear();
        ReviewSettings settings;
        settings.nodesPerPosition = request.nodesPerPosition;
        std::string why;
        review = GAME_REVIEW::makeFromText(request.startFen, request.moves, settings, &why);
        if (!review) {
            a.error = why;
            return a;
        }
        gameKey = std::move(key);
    }
    if (request.ply < 0 || request.ply >= review->positionCount()) {
        a.error = "the game has no position " + std::to_string(request.ply);
        return a;
    }
    const std::optional<PositionEval> e = review->judge(request.ply, stop);
    if (e) a.evaluation = GAME_REVIEW::evaluationText(*e);
    return a;
}

REVIEW_WORKER::REVIEW_WORKER() : thread([this] { run(); }) {}

REVIEW_WORKER::~REVIEW_WORKER() {
    {
        std::lock_guard lock(mutex);
        quit = true;
        pending.reset();
        pendingDone = {};
        stop = true;
    }
    wake.notify_all();
    thread.join();
}

uint64_t REVIEW_WORKER::submit(ReviewRequest request, Done done) {
    std::lock_guard lock(mutex);
    if (running) stop = true;
    pending = std::move(request);
    pendingDone = std::move(done);
    wake.notify_all();
    return ++lastNumber;
}

void REVIEW_WORKER::cancel() {
    std::lock_guard lock(mutex);
    pending.reset();
    pendingDone = {};
    if (running) stop = true;
}

void REVIEW_WORKER::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit || pending.has_value(); });
        if (quit) return;
        ReviewRequest request = std::move(*pending);
        pending.reset();
        Done done = std::move(pendingDone);
        pendingDone = {};
        running = true;
        stop = false;
        lock.unlock();
        const ReviewAnswer a = judge.answer(request, &stop);
        lock.lock();
        // Handed over under the lock: once cancel or submit has returned, the stopped request's
        // answer can no longer arrive.
        const bool stopped = stop.load();
        running = false;
        if (!stopped && done) done(a);
    }
}

}  // namespace orvane
