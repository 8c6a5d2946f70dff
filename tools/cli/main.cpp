// orvane-cli: the game command interface in a terminal. Every input line goes to the
// game's processString; around it the board, the move list and the game's end are shown.
//
//   orvane-cli [--white human|computer] [--black human|computer] [--difficulty 0-199]
//              [--seed <n>] [--quiet] [--log] [--pgn FILE]
//     --white, --black  who plays each side (default: white human, black computer)
//     --difficulty      the computer's strength (default 60)
//     --seed            a fixed random source: keys, book choices and line skipping repeat
//     --quiet           print only command results, refused lines and the end-of-game message
//     --log             write the diagnostic log to stderr
//     --pgn FILE        when the program ends, write the game to FILE as PGN (replacing it)
//   orvane-cli --help       print the usage and end
//   orvane-cli --review FILE [--nodes N] [--scale K]
//     --review FILE     review the game of a PGN file: the annotated PGN and a line per side
//     --nodes           the review's search budget per position
//     --scale           the logistic scale of its winning chances (centipawns to 0..100)
//
// Moves are typed in coordinate form (e2e4, e7e8q) or in short algebraic notation (Nf3, exd5,
// O-O, e8=Q). A line that is neither a command nor a legal move is refused with a message that
// tells an illegal move, a promotion without its piece and a word that means nothing apart.
//
// With both sides played by the computer the game runs to its end (at most 400 plies),
// then the move list and the result are printed.
//
// An interrupt (SIGINT, SIGTERM) ends the session as the end of the input does: a search in
// progress stops at once and its move is not played, the game is written to the --pgn file,
// and the program then ends by that signal.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comp_player.h"
#include "excerpt.h"
#include "game.h"
#include "large_block_source.h"
#include "line_reader.h"
#include "pgn.h"
#include "registry.h"
#include "review_mode.h"

using namespace orvane;

namespace {

struct Options {
    bool quiet = false;
    bool log = false;
    bool whiteComputer = false;
    bool blackComputer = true;
    int difficulty = 60;
    std::optional<uint64_t> seed;
    std::string pgnFile;
    std::string reviewFile;
    ReviewSettings review;
};

constexpr int maxComputerPlies = 400;

// Set by the signal handler, read by the input reader and by the computer's search as its hard
// stop. A lock-free atomic is safe to store from a handler.
std::atomic<bool> interrupted{false};
volatile std::sig_atomic_t interruptSignal = 0;
static_assert(std::atomic<bool>::is_always_lock_free);
// The handler's byte goes into this pipe, so that a wait for input that began just before the
// signal still ends: poll watches it beside the input.
int wakeRead = -1;
int wakeWrite = -1;

extern "C" void onInterrupt(int sig) {
    const int savedErrno = errno;
    interruptSignal = sig;
    interrupted.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

// SIGINT and SIGTERM end the session through the flag. False when the pipe or a handler cannot
// be had; the signals then keep their default action.
bool catchInterrupts() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (const int fd : fds) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    return sigaction(SIGINT, &sa, nullptr) == 0 && sigaction(SIGTERM, &sa, nullptr) == 0;
}

// The lines of the standard input, read directly from its descriptor so that an interrupt ends
// a wait for the next line. A last line without a line break counts as a line. A line longer
// than MAX_LINE bytes is refused with a short message as soon as it passes the cap, and the
// rest of it is dropped unread into memory.
class InputLines {
public:
    static constexpr std::size_t MAX_LINE = 64 * 1024;

    // False at the end of the input, after a read error and once an interrupt came.
    bool next(std::string& line) {
        while (!interrupted.load()) {
            switch (reader_.next(line)) {
                case LineReader::Result::LINE:
                    return true;
                case LineReader::Result::TOO_LONG:
                    std::cout << "Line too long: more than " << MAX_LINE << " bytes; ignored" << std::endl;
                    break;
                case LineReader::Result::END:
                    return false;
                case LineReader::Result::TIMEOUT:
                case LineReader::Result::WOKEN:
                    break;
            }
        }
        return false;
    }

private:
    LineReader reader_{STDIN_FILENO, MAX_LINE, wakeRead};
};

const char* const HELP_LINES[] = {
    "e2e4, e7e8q         play a move in coordinate form (promotion letter q, r, b or n)",
    "Nf3, exd5, e8=Q     play a move in short algebraic notation (castling O-O, O-O-O)",
    "new                 start a new game",
    "undo                take back the last move",
    "redo                replay the last move taken back",
    "swap                exchange the players of white and black",
    "go                  let the computer play the side to move now (you take the other side)",
    "resign              the side to move resigns",
    "list                print the move list",
    "getpos              print the position as FEN",
    "setpos <FEN>        set up a position",
    "draw offer [<move>] offer a draw, attached to the move given or to the next move",
    "draw accept         accept the draw offered with the last move",
    "draw rep [<move>]   claim a draw by threefold repetition, now or with the move",
    "draw 50 [<move>]    claim a draw by the fifty-move rule, now or with the move",
    "book on|off         let the players use the opening book or not",
    "time <ms>           the players' thinking time in milliseconds",
    "perft <depth>       count the leaf nodes of the move tree (depth at most 6, a few seconds at most)",
    "help                print this list",
};

// The board drawing with each rank's digit at its left and each file's letter below it.
std::string labelledBoard(const POSITION& pos) {
    const std::string drawing = TEXTIO::boardDrawing(pos);
    std::string out;
    int row = 0;
    for (std::size_t start = 0; start < drawing.size(); row++) {
        const std::size_t nl = drawing.find('\n', start);
        // Odd rows hold the squares, rank 8 first; even rows are the borders between them.
        out += row % 2 == 1 ? std::string(1, static_cast<char>('8' - row / 2)) + " " : "  ";
        out.append(drawing, start, nl - start + 1);
        start = nl + 1;
    }
    out += "     a    b    c    d    e    f    g    h\n";
    return out;
}

// The players of a new game. This is the one place where they are chosen.
std::unique_ptr<PLAYER> makePlayer(Registry& reg, const Options& opt, bool white) {
    if (!(white ? opt.whiteComputer : opt.blackComputer)) return reg.HumanPlayer.clone();
    std::unique_ptr<PLAYER> p = reg.ComputerPlayer.clone();
    if (auto* c = dynamic_cast<COMP_PLAYER*>(p.get())) c->stopFlag = &interrupted;
    return p;
}

// What a line may change in a game; compared before and after each accepted line.
struct Snapshot {
    POSITION pos;
    int currentMove, listLength, drawState, resignState;
    bool pendingDrawOffer;
    const PLAYER* whitePlayer;
    std::string stateString;

    explicit Snapshot(const GAME& g)
        : pos(g.pos),
          currentMove(g.currentMove),
          listLength(static_cast<int>(g.moveList.size())),
          drawState(g.drawState),
          resignState(g.resignState),
          pendingDrawOffer(g.pendingDrawOffer),
          whitePlayer(g.whitePlayer.get()),
          stateString(g.getGameStateString()) {}

    bool sameGame(const Snapshot& o) const {
        return pos == o.pos && currentMove == o.currentMove && listLength == o.listLength &&
               drawState == o.drawState && resignState == o.resignState &&
               pendingDrawOffer == o.pendingDrawOffer && whitePlayer == o.whitePlayer &&
               stateString == o.stateString;
    }
};

class Cli {
public:
    Cli(Registry& reg, const Options& opt) : reg(reg), opt(opt) {
        reg.difficulty = opt.difficulty;
        reg.newGame([&](bool white) { return makePlayer(reg, opt, white); });
    }

    void run(InputLines& in) {
        if (!opt.quiet) {
            std::cout << "Type help for the commands.\n";
            showGame();
        }
        playOthers();
        if (opt.whiteComputer && opt.blackComputer) {
            // Nobody to wait for: the game has ended or reached the ply limit.
            const std::string pgn = game().GetPGN();
            std::cout << pgn;
            if (!pgn.empty() && pgn.back() != '\n') std::cout << '\n';
            const std::string state = game().getGameStateString();
            const char* stopped = interrupted.load() ? "Interrupted after " : "Stopped after ";
            std::cout << (state.empty() ? stopped + std::to_string(computerPlies) + " plies" : state) << '\n';
            std::cout.flush();
            return;
        }
        std::string line;
        while (in.next(line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            handleLine(line);
            playOthers();
            // Whoever sends the lines through a pipe sees each answer before sending the next.
            std::cout.flush();
        }
        std::cout.flush();
    }

private:
    GAME& game() { return *reg.Game; }
    const GAME& game() const { return *reg.Game; }

    void handleLine(const std::string& line) {
        if (const std::optional<std::string> why = refusal(line)) {
            std::cout << *why << '\n';
            return;
        }
        const Snapshot before(game());
        if (!game().processString(line)) {
            // Not a command, nor a legal move in coordinate form: perhaps a move in SAN.
            std::string why;
            const std::optional<MOVE> m = sanMove(line, why);
            if (!m) {
                std::cout << why << '\n';
                return;
            }
            game().processString(TEXTIO::moveToUCIString(*m));
        }
        printResult(line);
        reportDrawClaim(line, before);
        const Snapshot after(game());
        if (after.sameGame(before)) return;
        if (!opt.quiet) {
            showGame();
        } else if (!after.stateString.empty() && after.stateString != before.stateString) {
            std::cout << after.stateString << '\n';
        }
    }

    // The legal move line names in short algebraic notation; otherwise none, with why set to
    // the message for the player: an illegal move, a promotion without its piece, or a line
    // that is neither a command nor a move.
    std::optional<MOVE> sanMove(const std::string& line, std::string& why) const {
        const PGN pgn(reg.TextIO, reg.MoveGen);
        const std::string quoted = excerpt(line);
        const bool coordinates = TEXTIO::uciStringToMove(line).has_value();
        std::string sanWhy;
        POSITION pos = game().pos;
        const std::optional<MOVE> san = coordinates ? std::nullopt : pgn.sanToMove(pos, line, &sanWhy);
        if (!coordinates && !san && sanWhy == PGN::notANotation) {
            why = "Unknown command: " + (line.empty() ? std::string("an empty line") : quoted) +
                  " (help lists the commands)";
            return std::nullopt;
        }
        if (game().getGameState() != GAMESTATE::ALIVE) {
            why = "Illegal move: " + quoted + " (the game has ended)";
            return std::nullopt;
        }
        if (san) return san;
        // The move with each piece a pawn may become, in the form the player wrote it.
        std::string_view stem = line;
        while (!coordinates && !stem.empty() &&
               std::string_view("+#!?").find(stem.back()) != std::string_view::npos)
            stem.remove_suffix(1);
        std::vector<std::string> promotions;
        for (const char piece : std::string_view(coordinates ? "qrbn" : "QRBN")) {
            const std::string text = std::string(stem) + (coordinates ? "" : "=") + piece;
            POSITION p = game().pos;
            if (coordinates ? reg.TextIO.stringToMove(p, text).has_value()
                            : pgn.sanToMove(p, text).has_value())
                promotions.push_back(excerpt(text));
        }
        if (!promotions.empty()) {
            why = "Promotion needs the piece the pawn becomes: ";
            for (std::size_t i = 0; i < promotions.size(); i++)
                why += (i == 0 ? "" : i + 1 == promotions.size() ? " or " : ", ") + promotions[i];
        } else {
            why = "Illegal move: " + quoted + (coordinates ? "" : " (" + sanWhy + ")");
        }
        return std::nullopt;
    }

    // Lets players that are not people make their moves until a person is on move.
    void playOthers() {
        while (game().getGameState() == GAMESTATE::ALIVE && !interrupted.load()) {
            PLAYER* p = game().pos.whiteMove ? game().whitePlayer.get() : game().blackPlayer.get();
            if (!p || p->isHumanPlayer()) return;
            if (opt.whiteComputer && opt.blackComputer && computerPlies >= maxComputerPlies) return;
            if (!opt.quiet) std::cout << "Thinking..." << std::endl;
            const std::string cmd = p->getCommand(game().pos);
            // A search cut short by an interrupt: its move was not thought through.
            if (cmd.empty() || interrupted.load()) return;
            computerPlies++;
            if (!opt.quiet) std::cout << cmd << '\n';
            const Snapshot before(game());
            handleLine(cmd);
            if (Snapshot(game()).sameGame(before)) return;  // a player that makes no progress
        }
    }

    // Lines the game would take without doing what they say (it absorbs a bad FEN, reads
    // "timex" as "time" and a depth that is no number as 0): refused here with the reason.
    std::optional<std::string> refusal(const std::string& line) const {
        if (line.starts_with("setpos ")) {
            const FenResult r = reg.TextIO.readFEN(std::string_view(line).substr(7));
            if (!r) return "Position not set: " + r.error;
        } else if (line.starts_with("time")) {
            if (line != "time" && !line.starts_with("time "))
                return "Unknown command: " + excerpt(line) + " (help lists the commands)";
            if (!wholeNumber(line.substr(4)))
                return "Time not set: give the thinking time in milliseconds, 0 or more";
        } else if (line.starts_with("perft ")) {
            if (!wholeNumber(line.substr(6)))
                return "Not counted: give the depth as a whole number, 0 or more";
        }
        return std::nullopt;
    }

    // Decimal digits with blanks around them, nothing else.
    static bool wholeNumber(std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    }

    // A draw claim that does not hold becomes an offer (and plays the claimed move): say so.
    void reportDrawClaim(const std::string& line, const Snapshot& before) {
        if (!line.starts_with("draw rep") && !line.starts_with("draw 50")) return;
        if (before.stateString != "" || game().drawState != GAMESTATE::ALIVE) return;
        const bool rep = line.starts_with("draw rep");
        std::string san;
        if (game().currentMove == before.currentMove + 1) {
            POSITION p = before.pos;
            san = reg.TextIO.moveToString(p, game().moveList[before.currentMove]);
        }
        const std::string after = san.empty() ? "" : " after " + san;
        std::string why;
        if (rep) {
            why = "the position" + after + " has not occurred three times";
        } else {
            why = std::to_string(game().pos.halfMoveClock) + " half-moves without a capture or pawn move" +
                  after + ", 100 needed";
        }
        std::cout << "No draw: " << why << "; offer made" << (san.empty() ? "" : " with " + san) << '\n';
    }

    void printResult(const std::string& line) {
        if (line == "list") {
            const std::string pgn = game().GetPGN();
            std::cout << pgn;
            if (!pgn.empty() && pgn.back() != '\n') std::cout << '\n';
        } else if (line == "getpos") {
            std::cout << reg.TextIO.toFEN(game().pos) << '\n';
        } else if (line == "help") {
            for (const char* h : HELP_LINES) std::cout << h << '\n';
        } else if (line.starts_with("perft ")) {
            const GAME& g = game();
            std::string_view depth = std::string_view(line).substr(6);
            while (depth.front() == ' ') depth.remove_prefix(1);
            while (depth.back() == ' ') depth.remove_suffix(1);
            while (depth.size() > 1 && depth.front() == '0') depth.remove_prefix(1);
            if (g.perftEstimate > 0) {
                std::cout << "Depth " << g.perftDepth + 1 << " not counted: about " << g.perftEstimate
                          << " nodes, more than " << GAME::maxPerftNodes << "; counted depth " << g.perftDepth
                          << '\n';
            } else if (depth.size() > 1 || depth[0] - '0' > GAME::maxPerftDepth) {
                std::cout << "Counted depth " << g.perftDepth << ", the deepest perft counts\n";
            }
            const double mnps =
                g.perftMillis > 0 ? static_cast<double>(g.perftNodes) / (g.perftMillis * 1000.0) : 0;
            char buf[128];
            std::snprintf(buf, sizeof buf, "%llu nodes %.0f ms %.2f Mnps",
                          static_cast<unsigned long long>(g.perftNodes), g.perftMillis, mnps);
            std::cout << buf << '\n';
        }
    }

    void showGame() {
        const GAME& g = game();
        std::cout << labelledBoard(g.pos);
        const std::string pgn = g.GetPGN();
        std::cout << pgn;
        if (!pgn.empty() && pgn.back() != '\n') std::cout << '\n';
        const std::string state = g.getGameStateString();
        if (!state.empty()) std::cout << state << '\n';
    }

    Registry& reg;
    const Options& opt;
    int computerPlies = 0;
};

bool parseScale(const char* text, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v > 0 && v < 1)) return false;
    out = v;
    return true;
}

bool parseInt(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseSide(const char* text, bool& computer) {
    if (std::strcmp(text, "human") == 0) {
        computer = false;
    } else if (std::strcmp(text, "computer") == 0) {
        computer = true;
    } else {
        return false;
    }
    return true;
}

// The current game as PGN: finished with its result, unfinished with "*".
std::string gamePGN(Registry& reg, const Options& opt) {
    const GAME& g = *reg.Game;
    auto name = [&](const PLAYER* p) {
        return p && !p->isHumanPlayer() ? "Orvane (difficulty " + std::to_string(opt.difficulty) + ")"
                                        : std::string("Human");
    };
    PgnTags tags;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    if (gmtime_r(&now, &utc)) tags.date = PGN::dateTag(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    tags.white = name(g.whitePlayer.get());
    tags.black = name(g.blackPlayer.get());
    return PGN(reg.TextIO, reg.MoveGen).write(g, tags);
}

// Where the game goes for path: path itself when it names no file yet or a regular file, the
// file a symbolic link leads to when that is a regular file (the link stays, as editors keep
// it). Anything else (a directory, a device, a FIFO, a socket, a link to none of these or to
// nothing) is refused: the error text, or "" with target set.
std::string regularTarget(const std::string& path, std::string& target) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return std::strerror(errno);
        target = path;
        return "";
    }
    std::string resolved = path;
    if (S_ISLNK(st.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        if (!real) return std::string("a symbolic link to no file (") + std::strerror(errno) + ")";
        resolved = real;
        std::free(real);
        if (lstat(resolved.c_str(), &st) != 0) return std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    target = resolved;
    return "";
}

// Writes the text to a new file beside path, then renames it over path, so that path holds
// either its old content or all of the new. Without a text, only checks that this can be
// done. The error text, or "" on success.
std::string writeAtomically(const std::string& path, const std::string* text) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return std::strerror(errno);
    std::string err;
    for (std::size_t done = 0; text && done < text->size() && err.empty();) {
        const ssize_t n = ::write(fd, text->data() + done, text->size() - done);
        if (n < 0 && errno != EINTR) err = std::strerror(errno);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (err.empty() && text && fsync(fd) != 0) err = std::strerror(errno);
    if (::close(fd) != 0 && err.empty()) err = std::strerror(errno);
    // mkstemp makes the file readable by its owner only; a game file is as readable as others.
    if (err.empty() && text) {
        const mode_t mask = umask(0);
        umask(mask);
        if (chmod(temp.c_str(), 0666 & ~mask) != 0) err = std::strerror(errno);
    }
    // What path names may have changed during the game: only a regular file is replaced.
    std::string now;
    if (err.empty() && text) err = regularTarget(path, now);
    if (err.empty() && text && now != path) err = "not a regular file";
    if (err.empty() && text && std::rename(temp.c_str(), path.c_str()) != 0) err = std::strerror(errno);
    if (!err.empty() || !text) std::remove(temp.c_str());
    return err;
}

constexpr const char* usage =
    "usage: orvane-cli [--white human|computer] [--black human|computer] [--difficulty 0-199]\n"
    "                  [--seed <n>] [--quiet] [--log] [--pgn FILE]\n"
    "       orvane-cli --review FILE [--nodes N] [--scale K]\n"
    "       orvane-cli --help\n";

constexpr const char* optionsHelp =
    "  --white, --black  who plays each side (default: white human, black computer)\n"
    "  --difficulty      the computer's strength, 0 to 199 (default 60)\n"
    "  --seed <n>        a fixed random source: the computer's choices repeat\n"
    "  --quiet           print only command results, refused lines and the end of the game\n"
    "  --log             write the diagnostic log to standard error\n"
    "  --pgn FILE        when the program ends, write the game to FILE as PGN (replacing it)\n"
    "  --review FILE     review the game of a PGN file: the annotated PGN and a line per side\n"
    "  --nodes N         the review's search budget per position\n"
    "  --scale K         the logistic scale of its winning chances (centipawns to 0..100)\n"
    "  --help            print this text and end\n"
    "Moves are typed as e2e4 or Nf3 (exd5, O-O, e8=Q); in the game, help lists the commands.\n";

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string pgnTarget;  // the file the game goes to: opt.pgnFile, or where its link leads
    for (int i = 1; i < argc; i++) {
        const bool hasValue = i + 1 < argc;
        long v = 0;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << usage << optionsHelp;
            return 0;
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            opt.quiet = true;
        } else if (std::strcmp(argv[i], "--log") == 0) {
            opt.log = true;
        } else if (std::strcmp(argv[i], "--white") == 0 && hasValue &&
                   parseSide(argv[i + 1], opt.whiteComputer)) {
            i++;
        } else if (std::strcmp(argv[i], "--black") == 0 && hasValue &&
                   parseSide(argv[i + 1], opt.blackComputer)) {
            i++;
        } else if (std::strcmp(argv[i], "--difficulty") == 0 && hasValue &&
                   parseInt(argv[i + 1], 0, 199, v)) {
            opt.difficulty = static_cast<int>(v);
            i++;
        } else if (std::strcmp(argv[i], "--pgn") == 0 && hasValue && argv[i + 1][0] != '\0') {
            opt.pgnFile = argv[i + 1];
            i++;
        } else if (std::strcmp(argv[i], "--review") == 0 && hasValue && argv[i + 1][0] != '\0') {
            opt.reviewFile = argv[++i];
        } else if (std::strcmp(argv[i], "--nodes") == 0 && hasValue && parseInt(argv[i + 1], 1, INT_MAX, v)) {
            opt.review.nodesPerPosition = static_cast<int>(v);
            i++;
        } else if (std::strcmp(argv[i], "--scale") == 0 && hasValue &&
                   parseScale(argv[i + 1], opt.review.winScale)) {
            i++;
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue && parseInt(argv[i + 1], 0, LONG_MAX, v)) {
            opt.seed = static_cast<uint64_t>(v);
            i++;
        } else {
            std::cerr << "orvane-cli: bad argument: " << argv[i] << '\n' << usage;
            return 2;
        }
    }
    std::ios::sync_with_stdio(false);
    if (!opt.reviewFile.empty()) {
        catchInterrupts();
        return reviewFile(opt.reviewFile, opt.review, interrupted);
    }
    auto reg = makeRegistry(opt.seed ? *opt.seed : static_cast<uint64_t>(steadyMillis()), largeBlockSource());
    if (opt.log) reg->log.sink = [](std::string_view s) { std::cerr << s << '\n'; };
    if (!opt.pgnFile.empty()) {
        // Found out now rather than after the game: a file that cannot be written, or a name
        // that is not a regular file's.
        std::string err = regularTarget(opt.pgnFile, pgnTarget);
        if (err.empty()) err = writeAtomically(pgnTarget, nullptr);
        if (!err.empty()) {
            std::cerr << "orvane-cli: cannot write the game to " << opt.pgnFile << ": " << err << '\n';
            return 2;
        }
    }
    if (!catchInterrupts()) std::cerr << "orvane-cli: an interrupt will end the program at once\n";
    Cli cli(*reg, opt);
    InputLines input;
    cli.run(input);
    std::cout.flush();
    if (!opt.pgnFile.empty()) {
        const std::string text = gamePGN(*reg, opt);
        if (const std::string err = writeAtomically(pgnTarget, &text); !err.empty()) {
            std::cerr << "orvane-cli: cannot write the game to " << opt.pgnFile << ": " << err << '\n';
            return 1;
        }
    }
    if (const int sig = interruptSignal; sig != 0) {
        // Ended by the signal, as the caller expects of an interrupted program.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    return 0;
}
