#include "uci_engine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "comp_player.h"
#include "excerpt.h"
#include "large_block_source.h"
#include "strength.h"

#ifndef ORVANE_VERSION
#define ORVANE_VERSION "0"
#endif

namespace orvane {

namespace {

// Iterations searched without a depth limit: far more than any clock allows, and short of
// the search's last ply record. Under the clock the hard stop is looked at every
// TIMED_NODE_CHECK nodes. Both are those of the app's full-strength player, which plays this
// search under a move time.
constexpr int UNLIMITED_DEPTH = COMP_PLAYER::FULL_STRENGTH_DEPTH;
constexpr int TIMED_NODE_CHECK = COMP_PLAYER::FULL_STRENGTH_CHECK_INTERVAL;
// The root move being searched is reported once a search has run this long.
constexpr double CURRMOVE_AFTER_MS = 1000;
// The transposition table's size in MB: 16-byte entries, a power of two of them, up to the
// 2^24 slots the table addresses.
constexpr int MAX_HASH_MB = 256;
constexpr int MAX_MULTIPV = 64;
constexpr int MAX_THREADS = 64;
// The largest clock figure taken, in ms (over eleven days), and the largest node count.
constexpr long long MAX_CLOCK_MILLIS = 1000000000LL;
constexpr long long MAX_GO_NODES = 2000000000LL;
// The evaluation's caches in an engine that runs for a whole match.
constexpr int PAWN_CACHE_BITS = EVALUATE::BOUNDED_PAWN_CACHE_BITS;
constexpr int KING_SAFETY_CACHE_BITS = EVALUATE::BOUNDED_KING_SAFETY_CACHE_BITS;

// 2^bits entries of 16 bytes fill at most mb megabytes.
int hashBits(int mb) {
    // 2^16 entries of 16 bytes are 1 MB, and each further bit doubles that. For mb = 100 the loop
    // climbs while 2, 4, 8, 16, 32 and 64 MB still fit and stops at 22 bits, which is 64 MB. Sizes
    // below 1 still give 16 bits.
    int bits = 16;  // 1 MB
    while (bits < 24 && (2 << (bits - 16)) <= mb) bits++;
    return bits;
}

// Splits at white space of every kind, so a trailing carriage return or a run of blanks gives no
// empty word.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string w;
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!w.empty()) words.push_back(std::move(w));
            // A moved-from string has an unspecified content; clearing it makes it usable for the
            // next word.
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) words.push_back(std::move(w));
    return words;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Joins the words in [from, to). The range may start past the end, as it does for an option sent
// without a value, and then gives an empty string.
std::string join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string r;
    for (size_t i = from; i < to && i < words.size(); i++) {
        if (!r.empty()) r += ' ';
        r += words[i];
    }
    return r;
}

// A whole number; one beyond the range of long long reads as its nearest end, so that the
// range check of its use refuses it with the others.
std::optional<long long> parseNumber(const std::string& text) {
    long long v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') b++;
    const auto [ptr, ec] = std::from_chars(b, e, v);
    if (ptr != e) return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return b != e && *b == '-' ? std::numeric_limits<long long>::min()
                                   : std::numeric_limits<long long>::max();
    if (ec != std::errc()) return std::nullopt;
    return v;
}

// The legal move whose coordinate text is text (case of the promotion letter ignored).
std::optional<MOVE> findMove(const MoveList& legal, const std::string& text) {
    const std::string t = lower(text);
    for (int i = 0; i < legal.size; i++)
        if (TEXTIO::moveToUCIString(legal.m[i]) == t) return legal.m[i];
    return std::nullopt;
}

// Scores beyond half of MATE0 are mates counted in plies. MATE0 - 3 gives (3 + 1) / 2, "mate 2";
// on the losing side -MATE0 + 4 gives 4 / 2, "mate -2". Other scores go out unchanged as
// centipawns.
std::string scoreText(int score) {
    // Mate distances in moves, as the search's progress line counts them.
    if (score > SEARCH::MATE0 / 2) return "mate " + std::to_string((SEARCH::MATE0 - score + 1) / 2);
    if (score < -SEARCH::MATE0 / 2) return "mate -" + std::to_string((SEARCH::MATE0 + score) / 2);
    return "cp " + std::to_string(score);
}

}  // namespace

UciEngine::UciEngine(Output output)
    : out(std::move(output)),
      reg(makeRegistry(1, largeBlockSource())),
      tt(reg->TranspositionTable.clone()),
      pos(reg->TextIO.readFEN(TEXTIO::startPosFEN).pos.value()) {
    reg->limitEvaluationCaches(PAWN_CACHE_BITS, KING_SAFETY_CACHE_BITS);
    tt->setSizeBits(hashBits(hashMB));
    uciElo = highestElo(strengths);
    tt->shareBetweenThreads();
}

// Destroying a std::thread that is still joinable ends the program, so the threads are joined
// first. stop() has to come before the join, because a search that holds back its answer would
// otherwise keep it waiting forever.
UciEngine::~UciEngine() {
    stop();
    joinSearch();
}

// Both the worker and the thread that calls command() write here; the mutex keeps their lines
// whole. runSearch() sends the best move while it holds stateMutex, so the output callback must
// not call back into a method that takes that mutex, nor into send() itself.
void UciEngine::send(std::string_view line) const {
    std::lock_guard<std::mutex> lock(outMutex);
    out(line);
}

void UciEngine::info(std::string_view text) const { send("info string " + std::string(text)); }

bool UciEngine::command(std::string_view line) {
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    const std::string& cmd = words[0];
    if (cmd == "quit") {
        stop();
        joinSearch();
        return false;
    }
    if (cmd == "isready") {
        send("readyok");
    } else if (cmd == "stop") {
        stop();
    } else if (cmd == "ponderhit") {
        ponderHit();
    } else if (cmd == "uci") {
        uci();
    } else if (cmd == "debug") {
        // accepted; there is no debug output
    } else if (cmd == "ucinewgame") {
        stopAndJoin();
        newGame();
    } else if (cmd == "setoption") {
        stopAndJoin();
        setOption(words);
    } else if (cmd == "position") {
        stopAndJoin();
        position(words);
    } else if (cmd == "go") {
        stopAndJoin();
        go(words);
    } else {
        info("unknown command: " + excerpt(line));
    }
    return true;
}

// Stays true while a finished search holds back its answer, since runSearch() clears the flag only
// after that wait.
bool UciEngine::searchRunning() {
    std::lock_guard<std::mutex> lock(stateMutex);
    return searching;
}

// True when command() would cut short a search that ends by itself, so the caller can keep the
// line until the answer is out. A search with holdBestMove set waits for the GUI, and waiting for
// it in turn would never end, so the result is then false and command() stops it.
bool UciEngine::waitsForSearch(std::string_view line) {
    const std::vector<std::string> words = splitWords(line);
    if (words.empty()) return false;
    const std::string& cmd = words[0];
    if (cmd != "position" && cmd != "go" && cmd != "setoption" && cmd != "ucinewgame") return false;
    std::lock_guard<std::mutex> lock(stateMutex);
    return searching && !holdBestMove;
}

void UciEngine::waitForSearchEnd() {
    std::unique_lock<std::mutex> lock(stateMutex);
    stateChanged.wait(lock, [this] { return !searching; });
}

// Lets a search with limits run to its own end and give its answer. One that holds back its best
// move is stopped instead, as the join below would otherwise wait for a stop that may never come.
void UciEngine::finish() {
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (holdBestMove) {
            holdBestMove = false;
            stopFlag = true;
        }
    }
    stateChanged.notify_all();
    joinSearch();
}

// The ranges sent here have to agree with those in setOption(). Some come from shared constants,
// but those of Difficulty and Move Overhead are written out in both places.
void UciEngine::uci() {
    send(std::string("id name Orvane ") + ORVANE_VERSION);
    send("id author The Orvane developers");
    send("option name OwnBook type check default true");
    send("option name Difficulty type spin default -1 min -1 max 199");
    send("option name Move Overhead type spin default 30 min 0 max 5000");
    send("option name Hash type spin default " + std::to_string(UciEngine::DEFAULT_HASH_MB) + " min 1 max " +
         std::to_string(MAX_HASH_MB));
    send("option name Clear Hash type button");
    send("option name MultiPV type spin default 1 min 1 max " + std::to_string(MAX_MULTIPV));
    send("option name Threads type spin default 1 min 1 max " + std::to_string(MAX_THREADS));
    send("option name UCI_LimitStrength type check default false");
    send("option name UCI_Elo type spin default " + std::to_string(highestElo(strengths)) + " min " +
         std::to_string(lowestElo(strengths)) + " max " + std::to_string(highestElo(strengths)));
    send("uciok");
}

// The killer tables belong to the registries, one for the main search and one per helper, so each
// is reset. No search may be running; command() has joined it before.
void UciEngine::newGame() {
    clearHash();
    reg->KillerTable.Init1();
    for (auto& h : helpers) h->reg->KillerTable.Init1();
}

void UciEngine::clearHash() {
    tt->clearTable();
    reg->clearEvaluationCaches();
    for (auto& h : helpers) h->reg->clearEvaluationCaches();
}

void UciEngine::setThreads(int n) {
    while (static_cast<int>(helpers.size()) > n - 1) helpers.pop_back();
    while (static_cast<int>(helpers.size()) < n - 1) {
        auto h = std::make_unique<Helper>();
        h->reg = makeRegistry(helpers.size() + 2, largeBlockSource());
        h->reg->limitEvaluationCaches(PAWN_CACHE_BITS, KING_SAFETY_CACHE_BITS);
        helpers.push_back(std::move(h));
    }
}

void UciEngine::startHelpers(const Job& job) {
    helperStop = false;
    int number = 0;
    for (auto& h : helpers) {
        h->liveNodes = 0;
        number++;
        // Copies made here: the main search changes the scores of its root list.
        h->thread = std::thread([this, pos = job.pos, hashList = job.hashList, moves = job.moves,
                                 strong = job.strong, number, helper = h.get()]() mutable {
            SearchLimits limits;
            limits.maxDepth = UNLIMITED_DEPTH;
            limits.fullStrength = strong;
            limits.helper = number;
            limits.stopFlag = &helperStop;
            limits.checkInterval = TIMED_NODE_CHECK;
            limits.bestFirst = true;
            SEARCH* running = nullptr;
            SearchListener listener;
            listener.running = [&running](SEARCH* s) { running = s; };
            listener.rootMove = [&running, helper](int, const MOVE&, int) {
                helper->liveNodes.store(running->nodeCount(), std::memory_order_relaxed);
            };
            helper->nodes =
                SEARCH::run(helper->reg->searchParts(strong), pos, hashList, moves, *tt, limits, listener)
                    .nodes;
        });
    }
}

// Returns the exact node total of the helpers that ran. A joined thread is no longer joinable, so
// a second call would add nothing.
long long UciEngine::stopHelpers() {
    helperStop = true;
    long long nodes = 0;
    for (auto& h : helpers)
        if (h->thread.joinable()) {
            h->thread.join();
            nodes += h->nodes;
        }
    return nodes;
}

void UciEngine::setOption(const std::vector<std::string>& args) {
    // setoption name <name, possibly several words> [value <value, possibly several words>]
    size_t nameAt = 0, valueAt = args.size();
    for (size_t i = 1; i < args.size(); i++) {
        if (nameAt == 0 && lower(args[i]) == "name")
            nameAt = i;
        else if (nameAt != 0 && lower(args[i]) == "value") {
            valueAt = i;
            break;
        }
    }
    if (nameAt == 0 || nameAt + 1 >= valueAt) {
        info("setoption needs: name <option> value <value>");
        return;
    }
    const std::string name = lower(join(args, nameAt + 1, valueAt));
    const std::string value = join(args, valueAt + 1, args.size());
    if (name == "clear hash") {
        clearHash();
        return;
    }

    auto spin = [&](int lo, int hi, int& target) {
        const std::optional<long long> v = parseNumber(value);
        if (!v) {
            info("option " + name + " needs a number, not '" + excerpt(value) + "'");
            return;
        }
        if (*v < lo || *v > hi)
            info("option " + name + " lies in " + std::to_string(lo) + ".." + std::to_string(hi));
        target = static_cast<int>(std::clamp<long long>(*v, lo, hi));
    };
    auto check = [&](const char* option, bool& target) {
        const std::string v = lower(value);
        if (v == "true" || v == "false")
            target = v == "true";
        else
            info(std::string("option ") + option + " is true or false, not '" + excerpt(value) + "'");
    };
    if (name == "ownbook") {
        check("OwnBook", ownBook);
    } else if (name == "uci_limitstrength") {
        check("UCI_LimitStrength", limitStrength);
    } else if (name == "uci_elo") {
        spin(lowestElo(strengths), highestElo(strengths), uciElo);
        const Strength& level = nearestStrength(strengths, uciElo);
        info("UCI_Elo " + std::to_string(uciElo) + " plays " +
             (level.difficulty < 0 ? std::string("full strength")
                                   : "difficulty " + std::to_string(level.difficulty)) +
             " (Elo " + std::to_string(level.elo) + ")");
    } else if (name == "difficulty") {
        spin(-1, 199, difficulty);
    } else if (name == "move overhead") {
        spin(0, 5000, moveOverhead);
    } else if (name == "threads") {
        int n = static_cast<int>(helpers.size()) + 1;
        spin(1, MAX_THREADS, n);
        setThreads(n);
    } else if (name == "multipv") {
        spin(1, MAX_MULTIPV, multiPV);
    } else if (name == "hash") {
        int mb = hashMB;
        spin(1, MAX_HASH_MB, mb);
        const int bits = hashBits(mb);
        if ((1 << (bits - 16)) != mb) info("Hash: " + std::to_string(1 << (bits - 16)) + " MB in use");
        if (mb != hashMB) {
            hashMB = mb;
            tt->setSizeBits(bits);
        }
    } else {
        info("unknown option: " + excerpt(join(args, nameAt + 1, valueAt)));
    }
}

void UciEngine::position(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        info("position needs startpos or fen <FEN>");
        return;
    }
    size_t movesAt = args.size();
    for (size_t i = 1; i < args.size(); i++)
        if (args[i] == "moves") {
            movesAt = i;
            break;
        }
    std::string fen;
    if (args[1] == "startpos") {
        fen = TEXTIO::startPosFEN;
    } else if (args[1] == "fen") {
        fen = join(args, 2, movesAt);
        if (fen.empty()) {
            info("position fen needs a FEN; position unchanged");
            return;
        }
    } else {
        info("position needs startpos or fen <FEN>; position unchanged");
        return;
    }
    FenResult r = reg->TextIO.readFEN(fen);
    if (!r) {
        info("invalid FEN (" + r.error + "): " + excerpt(fen) + "; position unchanged");
        return;
    }
    pos = *r.pos;
    hashList.clear();
    for (size_t i = movesAt + 1; i < args.size(); i++) {
        MoveList legal;
        reg->MoveGen.legalMoves(pos, legal);
        const std::optional<MOVE> m = findMove(legal, args[i]);
        if (!m) {
            info("illegal move " + excerpt(args[i]) + "; position kept up to the move before it");
            return;
        }
        hashList.push_back(pos.zobristHash());
        UNDOINFO ui;
        pos.makeMove(*m, ui);
        reg->TextIO.fixupEPSquare(pos);
    }
}

MoveTime UciEngine::timeFor(const GoParams& p) const {
    // The levels keep the rule they were calibrated under; full strength spends its clock.
    return strongSearch() ? fullStrengthTime(p.clock) : allocateTime(p.clock);
}

void UciEngine::go(const std::vector<std::string>& args) {
    GoParams p;
    p.clock.overhead = moveOverhead;
    std::optional<double> wtime, btime;  // not given unless sent, whatever their value
    double winc = 0, binc = 0;
    for (size_t i = 1; i < args.size(); i++) {
        const std::string& k = args[i];
        if (k == "infinite") {
            p.infinite = true;
            continue;
        }
        if (k == "ponder") {
            p.ponder = true;
            continue;
        }
        if (k == "searchmoves") {
            while (i + 1 < args.size() && args[i + 1].size() >= 4 &&
                   std::isdigit(static_cast<unsigned char>(args[i + 1][1])))
                p.searchMoves.push_back(args[++i]);
            continue;
        }
        const bool known = k == "wtime" || k == "btime" || k == "winc" || k == "binc" || k == "movestogo" ||
                           k == "movetime" || k == "depth" || k == "nodes" || k == "mate";
        if (!known) {
            info("go: unknown parameter " + excerpt(k));
            continue;
        }
        std::optional<long long> v;
        if (i + 1 < args.size()) v = parseNumber(args[i + 1]);
        if (!v) {
            info("go: " + k + " needs a number");
            continue;
        }
        i++;
        // Each number is taken within its range; one outside it is said and brought inside.
        auto within = [&](long long lo, long long hi) {
            if (*v < lo || *v > hi)
                info("go: " + k + " lies in " + std::to_string(lo) + ".." + std::to_string(hi));
            return std::clamp(*v, lo, hi);
        };
        if (k == "wtime")
            wtime = static_cast<double>(within(-MAX_CLOCK_MILLIS, MAX_CLOCK_MILLIS));
        else if (k == "btime")
            btime = static_cast<double>(within(-MAX_CLOCK_MILLIS, MAX_CLOCK_MILLIS));
        else if (k == "winc")
            winc = static_cast<double>(within(0, MAX_CLOCK_MILLIS));
        else if (k == "binc")
            binc = static_cast<double>(within(0, MAX_CLOCK_MILLIS));
        else if (k == "movestogo")
            p.clock.movesToGo = static_cast<int>(within(0, 1000));
        else if (k == "movetime")
            p.clock.moveTime = static_cast<double>(within(0, MAX_CLOCK_MILLIS));
        else if (k == "depth")
            p.depth = static_cast<int>(within(1, UNLIMITED_DEPTH + 1));
        else if (k == "nodes")
            p.nodes = within(0, MAX_GO_NODES);
        else if (k == "mate")  // mate in n moves: 2n plies
            p.depth =
                static_cast<int>(std::min<long long>(2 * within(1, UNLIMITED_DEPTH), UNLIMITED_DEPTH + 1));
    }
    const bool white = pos.whiteMove;
    p.clock.remaining = white ? wtime : btime;
    p.clock.increment = white ? winc : binc;
    // A game under a clock whose side to move has none given: no time, as for a clock at zero,
    // rather than no limit.
    if (!p.clock.remaining && (wtime || btime || winc > 0 || binc > 0)) p.clock.remaining = 0.0;

    Job job(pos);
    job.hashList = hashList;
    MoveList legal;
    reg->MoveGen.legalMoves(job.pos, legal);
    if (!p.searchMoves.empty()) {
        for (const std::string& s : p.searchMoves) {
            const std::optional<MOVE> m = findMove(legal, s);
            if (!m) {
                info("searchmoves: " + excerpt(s) + " is not a legal move");
                continue;
            }
            bool dup = false;
            for (int i = 0; i < job.moves.size; i++) dup = dup || job.moves.m[i].equalsMove(*m);
            if (!dup) job.moves.m[job.moves.size++] = *m;
        }
        if (job.moves.size == 0) job.moves = legal;  // nothing usable: all moves
    } else {
        job.moves = legal;
    }

    const bool noLimit = !p.clock.remaining && p.clock.moveTime < 0 && p.depth < 0 && p.nodes < 0;
    const bool hold = p.infinite || p.ponder || noLimit;

    // Book and forced moves need no search, unless the GUI waits for stop.
    if (!hold && job.moves.size > 0 && p.searchMoves.empty()) {
        std::optional<MOVE> answer;
        if (ownBook) {
            POSITION bookPos = pos;
            if (const std::optional<MOVE> bm = reg->Book.getBookMove(bookPos)) {
                answer = findMove(legal, TEXTIO::moveToUCIString(*bm));
                if (answer) info("book move");
            }
        }
        if (!answer && job.moves.size == 1 && (p.clock.remaining || p.clock.moveTime >= 0))
            answer = job.moves.m[0];
        if (answer) {
            send("bestmove " + TEXTIO::moveToUCIString(*answer));
            return;
        }
    }

    // UCI_LimitStrength plays the level whose Elo is nearest to UCI_Elo, in place of Difficulty.
    const int level = limitStrength ? nearestStrength(strengths, uciElo).difficulty : difficulty;
    if (level >= 0) {
        // The app's computer player: its depth and node limits, within its own times.
        const COMP_PLAYER::Limits l = COMP_PLAYER::limitsFor(level);
        job.appLimits = true;
        job.maxDepth = l.maxDepth;
        job.maxNodes = l.maxNodes;
        if (p.depth > 0) job.maxDepth = std::min(job.maxDepth, p.depth - 1);
        if (p.nodes >= 0) job.maxNodes = std::min<long long>(job.maxNodes, p.nodes);
        job.time = {COMP_PLAYER::DEFAULT_MIN_TIME_MILLIS, COMP_PLAYER::DEFAULT_MAX_TIME_MILLIS};
        if (!hold) {
            const MoveTime clock = timeFor(p);
            if (clock.soft >= 0)
                job.time = {std::min(clock.soft, COMP_PLAYER::DEFAULT_MIN_TIME_MILLIS),
                            std::min(clock.hard, COMP_PLAYER::DEFAULT_MAX_TIME_MILLIS)};
        }
    } else {
        job.maxDepth = p.depth > 0 ? p.depth - 1 : UNLIMITED_DEPTH;
        job.strong = strongSearch();
        job.lines = multiPV;
        if (p.nodes >= 0) job.maxNodes = job.hardNodes = static_cast<int>(p.nodes);
        if (!p.ponder && !p.infinite) job.time = timeFor(p);
    }

    {
        std::lock_guard<std::mutex> lock(stateMutex);
        stopFlag = false;
        searching = true;
        holdBestMove = hold;
        pondering = p.ponder;
        ponderParams = p;
    }
    worker = std::thread([this, j = std::move(job)]() mutable { runSearch(std::move(j)); });
}

// Each move brings its own leading blank, so the text is appended directly after " pv". When the
// line is empty the move itself stands in for it.
std::string UciEngine::pvText(const std::vector<MOVE>& pv, const MOVE& m) {
    std::string text;
    for (const MOVE& pm : pv) {
        text += ' ';
        text += TEXTIO::moveToUCIString(pm);
    }
    if (text.empty()) text = " " + TEXTIO::moveToUCIString(m);
    return text;
}

// Adds up the searches already finished in this go, the running one and the live counts of the
// helpers. 500000 nodes in 250 ms give 2000000 nps; at 0 ms the rate is 0, which avoids a division
// by zero.
std::string UciEngine::statsText(const Progress& run, long long runningNodes) const {
    const double ms = std::max(0.0, reg->clock() - run.tStart);
    long long nodes = run.nodesBefore + runningNodes;
    if (run.helpersRunning)
        for (const auto& h : helpers) nodes += h->liveNodes.load(std::memory_order_relaxed);
    const long long nps = ms > 0 ? static_cast<long long>(static_cast<double>(nodes) * 1000.0 / ms) : 0;
    return " nodes " + std::to_string(nodes) + " nps " + std::to_string(nps) + " hashfull " +
           std::to_string(tt->hashfull()) + " time " + std::to_string(static_cast<long long>(ms));
}

void UciEngine::runSearch(Job job) {
    MOVE best;
    if (job.moves.size > 0) {
        tt->nextGeneration();  // one for the whole go: MultiPV's lines and the helpers share it
        Progress run;
        run.tStart = reg->clock();
        SearchListener listener;
        listener.rootMove = [&](int depth, const MOVE& m, int number) {
            if (reg->clock() - run.tStart < CURRMOVE_AFTER_MS) return;
            send("info depth " + std::to_string(depth) + " currmove " + TEXTIO::moveToUCIString(m) +
                 " currmovenumber " + std::to_string(run.movesBefore + number));
        };
        if (job.lines > 1 && job.moves.size > 1) {
            best = searchLines(job, run, listener);
        } else {
            std::string lastLine;
            listener.line = [&](const SearchLine& l) {
                const std::string pv = pvText(l.pv, l.move);
                std::string line = "info depth " + std::to_string(l.depth) + " seldepth " +
                                   std::to_string(std::max(l.depth, l.selDepth)) + " score " +
                                   scoreText(l.score) +
                                   (l.lowerBound   ? " lowerbound"
                                    : l.upperBound ? " upperbound"
                                                   : "");
                // Depth 1 reports after every root move; the unchanged ones are left out.
                const std::string key = line + pv;
                if (key == lastLine) return;
                lastLine = key;
                send(line + statsText(run, l.nodes) + " pv" + pv);
            };
            SearchLimits limits;
            limits.maxDepth = job.maxDepth;
            limits.maxNodes = job.maxNodes;
            limits.minTimeMillis = job.time.soft;
            limits.maxTimeMillis = job.time.hard;
            limits.newIterationMillis = job.time.iteration;
            limits.stopFlag = &stopFlag;
            limits.hardTimeMillis = job.time.hard;
            limits.hardNodes = job.hardNodes;
            limits.verbose = true;
            limits.scaleTime = job.time.scaled;
            limits.fullStrength = job.strong;
            // Best-ordered first, so that even a search stopped inside its first root move
            // answers with a sensible move. The app's player keeps the generator's order and
            // its own node check.
            if (!job.appLimits) {
                limits.checkInterval = TIMED_NODE_CHECK;
                limits.bestFirst = true;
            }
            // A node limit is a count of one search's nodes: it runs alone.
            const bool helped = !job.appLimits && !helpers.empty() && job.hardNodes < 0;
            if (helped) startHelpers(job);
            run.helpersRunning = helped;
            const SearchResult r = SEARCH::run(reg->searchParts(job.strong), job.pos, job.hashList, job.moves,
                                               *tt, limits, listener);
            run.helpersRunning = false;
            best = r.best;
            run.nodesBefore += r.nodes;
            if (helped) run.nodesBefore += stopHelpers();
        }
        send("info" + statsText(run, 0));
    }
    std::unique_lock<std::mutex> lock(stateMutex);
    stateChanged.wait(lock, [this] { return !holdBestMove; });
    searching = false;
    // The answer is one of the legal root moves; none when there is none.
    send("bestmove " + (job.moves.size > 0 ? TEXTIO::moveToUCIString(best) : std::string("0000")));
    lock.unlock();
    stateChanged.notify_all();
}

MOVE UciEngine::searchLines(Job& job, Progress& run, const SearchListener& listener) {
    // Depth by depth, each line is the best move among those the earlier lines of the depth
    // left, searched to that depth (the table keeps the shallower iterations cheap). A depth
    // is reported when all its lines are done, best first; a stopped depth is not.
    struct Line {
        MOVE move;
        int selDepth = 0;
        std::string pv;
    };
    const int lines = std::min(job.lines, job.moves.size);
    std::vector<Line> done;
    MOVE fallback = job.moves.m[0];
    bool cut = false;
    for (int depth = 1; depth <= job.maxDepth + 1 && !cut; depth++) {
        // The lines of the depth before lead the root list, in their order.
        MoveList rest;
        for (const Line& l : done) rest.m[rest.size++] = l.move;
        for (int i = 0; i < job.moves.size; i++) {
            bool taken = false;
            for (const Line& l : done) taken = taken || l.move.equalsMove(job.moves.m[i]);
            if (!taken) rest.m[rest.size++] = job.moves.m[i];
        }
        std::vector<Line> found;
        run.movesBefore = 0;
        for (int k = 0; k < lines && !cut; k++) {
            const double elapsed = reg->clock() - run.tStart;
            const double hardLeft = job.time.hard >= 0 ? job.time.hard - elapsed : -1;
            const long long nodesLeft = job.hardNodes >= 0 ? job.hardNodes - run.nodesBefore : -1;
            if ((job.time.hard >= 0 && hardLeft <= 0) || (job.hardNodes >= 0 && nodesLeft <= 0)) {
                cut = true;
                break;
            }
            SearchLimits limits;
            limits.maxDepth = depth - 1;
            limits.stopFlag = &stopFlag;
            limits.hardTimeMillis = hardLeft;
            limits.hardNodes = nodesLeft;
            limits.checkInterval = TIMED_NODE_CHECK;
            limits.verbose = true;
            limits.fullStrength = job.strong;
            // The first search orders the root moves best first; later lists keep the order
            // they are given.
            limits.bestFirst = depth == 1 && k == 0;
            const SearchResult r =
                SEARCH::run(reg->searchParts(job.strong), job.pos, job.hashList, rest, *tt, limits, listener);
            if (limits.bestFirst) job.moves = rest;
            const MOVE m = r.best;
            run.nodesBefore += r.nodes;
            if (depth == 1 && k == 0) fallback = m;
            cut = r.aborted || stopFlag.load() ||
                  (job.time.hard >= 0 && reg->clock() - run.tStart >= job.time.hard) ||
                  (job.hardNodes >= 0 && run.nodesBefore >= job.hardNodes);
            if (cut) break;
            found.push_back({m, std::max(depth, r.selDepth), pvText(tt->extractPVMoves(job.pos, m), m)});
            // The move found leaves the list of the next line.
            int at = 0;
            while (!rest.m[at].equalsMove(m)) at++;
            std::copy(rest.m + at + 1, rest.m + rest.size, rest.m + at);
            rest.size--;
            run.movesBefore++;
        }
        if (cut) break;
        std::stable_sort(found.begin(), found.end(),
                         [](const Line& a, const Line& b) { return a.move.score > b.move.score; });
        for (size_t k = 0; k < found.size(); k++)
            send("info depth " + std::to_string(depth) + " seldepth " + std::to_string(found[k].selDepth) +
                 " multipv " + std::to_string(k + 1) + " score " + scoreText(found[k].move.score) +
                 statsText(run, 0) + " pv" + found[k].pv);
        done = std::move(found);
        if (job.time.soft >= 0 && reg->clock() - run.tStart >= job.time.soft) break;
        if (job.maxNodes >= 0 && run.nodesBefore >= job.maxNodes) break;
    }
    return done.empty() ? fallback : done[0].move;
}

// Only asks the search to end and does not wait for it. Clearing holdBestMove releases an answer
// that is being held, and clearing pondering makes a late ponderhit do nothing.
void UciEngine::stop() {
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (!searching) return;
        stopFlag = true;
        holdBestMove = false;
        pondering = false;
    }
    stateChanged.notify_all();
}

void UciEngine::ponderHit() {
    std::unique_lock<std::mutex> lock(stateMutex);
    if (!searching || !pondering) return;
    pondering = false;
    holdBestMove = false;
    // The move pondered on is played: from now on the clock of the go command counts. The
    // search keeps what it has found and gets the soft limit from here on.
    const MoveTime t = timeFor(ponderParams);
    // Without a clock or movetime the budget is 0, and the search is stopped at once.
    const double budget = t.soft >= 0 ? t.soft : 0;
    // The lock has to be released before the join, because a watchdog needs stateMutex to finish.
    lock.unlock();
    stateChanged.notify_all();
    if (watchdog.joinable()) watchdog.join();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<long long>(budget * 1000));
    // Ends early when the search is over; at the deadline it sets stopFlag. It does so with the
    // lock held and searching still true, so the flag meets the search it was meant for.
    watchdog = std::thread([this, deadline] {
        std::unique_lock<std::mutex> l(stateMutex);
        if (!stateChanged.wait_until(l, deadline, [this] { return !searching; })) stopFlag = true;
    });
}

// The search that is cut short still sends its bestmove, and does so before the new command takes
// effect.
void UciEngine::stopAndJoin() {
    stop();
    joinSearch();
}

// The worker is joined first, because it is the one that clears searching, on which the watchdog
// waits. Nothing is stopped here, so a search that holds back its answer must be released before
// the call.
void UciEngine::joinSearch() {
    if (worker.joinable()) worker.join();
    stateChanged.notify_all();
    if (watchdog.joinable()) watchdog.join();
}

}  // namespace orvane
