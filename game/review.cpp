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

std::unique_ptr<GAME_REVIEW> GAME_REVIEW::make(const PgnGame& game, ReviewSettings settings,
                                               std::string* error) {
    return make(game.startFEN, game.moves, settings, error);
}

bool GAME_REVIEW::step(const std::atomic<bool>* stop) {
    if (complete()) return false;
    const std::size_t ply = evals_.size();
    POSITION pos = positions_[ply];
    PositionEval e;
    MoveList moves;
    reg.MoveGen.legalMoves(pos, moves);
    if (moves.size == 0) {
        e.score = terminalScore(reg.MoveGen, pos);
        evals_.push_back(std::move(e));
        return true;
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
    const std::vector<uint32_t> history(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(ply));
    const SearchResult r = SEARCH::run(reg.searchParts(limits.fullStrength), pos, history, moves, tt, limits);
    if (stop && stop->load()) return false;

    e.best = r.best;
    e.score = r.best.score;
    e.nodes = r.nodes;
    e.line = tt.extractPVMoves(pos, r.best);
    if (e.line.size() > static_cast<std::size_t>(ReviewSettings::LINE_PLIES))
        e.line.resize(ReviewSettings::LINE_PLIES);
    evals_.push_back(std::move(e));
    return true;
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
        out += std::to_string(e.score);
        out += ' ';
        out += std::to_string(e.nodes);
        for (const MOVE& m : e.line) {
            out += ' ';
            out += TEXTIO::moveToUCIString(m);
        }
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
        const std::string where = "position " + std::to_string(i - 1) + " of the stored review";
        const std::vector<std::string_view> w = words(lines[i]);
        if (w.size() < 2) return where + " is damaged";
        const std::optional<int> score = parseInt(w[0]), nodes = parseInt(w[1]);
        if (!score || !nodes || std::abs(*score) > SEARCH::MATE0 || *nodes < 0) return where + " is damaged";
        PositionEval e;
        e.score = *score;
        e.nodes = *nodes;
        POSITION p = positions_[i - 1];
        for (std::size_t k = 2; k < w.size(); k++) {
            const std::optional<MOVE> m = reg.TextIO.stringToMove(p, w[k]);
            if (!m) return where + " has a move that is not legal: " + std::string(w[k]);
            e.line.push_back(*m);
            UNDOINFO ui;
            p.makeMove(*m, ui);
            reg.TextIO.fixupEPSquare(p);
        }
        POSITION before = positions_[i - 1];
        const bool hasMoves = reg.MoveGen.legalMoves(before).size > 0;
        if (hasMoves == e.line.empty()) return where + " does not fit the game";
        if (!e.line.empty()) {
            e.best = e.line.front();
            e.best.score = e.score;
        }
        read.push_back(std::move(e));
    }
    evals_ = std::move(read);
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

}  // namespace orvane
