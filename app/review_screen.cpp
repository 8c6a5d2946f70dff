#include "review_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "board_pieces.h"
#include "kinds.h"
#include "looks.h"
#include "main_controller.h"
#include "textio.h"

namespace orvane::app {

using platform::GraphicPtr;
using platform::Point;
using platform::Rect;

namespace {

constexpr const char* storeHead = "orvane-review 1";

// Colours (0xRRGGBB).
constexpr std::uint32_t backColour = 0xf6ead2;
constexpr std::uint32_t lightSquare = 0xeedcb8;
constexpr std::uint32_t darkSquare = 0xb08a62;
constexpr std::uint32_t graphBack = 0x3a2f2a;
constexpr std::uint32_t graphWhite = 0xf4efe6;
constexpr std::uint32_t graphMiddle = 0x8c7b6b;
constexpr std::uint32_t shownColour = 0x2f6fd0;
constexpr std::uint32_t cellColour = 0xe6d6b8;
constexpr std::uint32_t bookColour = 0xc8d8c0;
constexpr std::uint32_t inaccuracyColour = 0xf0cf4a;
constexpr std::uint32_t mistakeColour = 0xf0913a;
constexpr std::uint32_t blunderColour = 0xe0483e;
constexpr std::uint32_t betterColour = 0x4caf50;
constexpr std::uint32_t playedColour = 0xf2e05a;
constexpr std::uint32_t trackColour = 0xd9c7a6;
constexpr std::uint32_t fillColour = 0x5a3a22;

constexpr double squareSide = 40;
constexpr double textScale = 0.78;  // PanelText's 18 px down to about 14 px

bool marked(MoveClass k) {
    return k == MoveClass::Inaccuracy || k == MoveClass::Mistake || k == MoveClass::Blunder;
}

const char* markOf(MoveClass k) {
    switch (k) {
        case MoveClass::Inaccuracy:
            return "?!";
        case MoveClass::Mistake:
            return "?";
        case MoveClass::Blunder:
            return "??";
        default:
            return "";
    }
}

const char* className(MoveClass k) {
    switch (k) {
        case MoveClass::Inaccuracy:
            return "inaccuracy";
        case MoveClass::Mistake:
            return "mistake";
        case MoveClass::Blunder:
            return "blunder";
        case MoveClass::Book:
            return "book move";
        case MoveClass::Forced:
            return "only move";
        default:
            return "";
    }
}

std::uint32_t classColour(MoveClass k) {
    switch (k) {
        case MoveClass::Inaccuracy:
            return inaccuracyColour;
        case MoveClass::Mistake:
            return mistakeColour;
        case MoveClass::Blunder:
            return blunderColour;
        case MoveClass::Book:
            return bookColour;
        default:
            return cellColour;
    }
}

// The moves from their UCI texts, each legal where it is played; none when one is not.
std::optional<std::vector<MOVE>> movesFromUci(Registry& reg, POSITION pos, const std::string& text) {
    std::vector<MOVE> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        const MoveList legal = reg.MoveGen.legalMoves(pos);
        const MOVE* found = std::find_if(legal.m, legal.m + legal.size,
                                         [&](const MOVE& m) { return TEXTIO::moveToUCIString(m) == word; });
        if (found == legal.m + legal.size) return std::nullopt;
        out.push_back(*found);
        UNDOINFO ui;
        pos.makeMove(*found, ui);
        reg.TextIO.fixupEPSquare(pos);
    }
    return out;
}

}  // namespace

// Where the parts of the screen go, in panel units; the panel is scaled to fit the screen.
struct ReviewScreen::Layout {
    double width = 360, height = 740;
    Point board{20, 52};
    Rect summary[2] = {{20, 2, 320, 22}, {20, 24, 320, 22}};
    Rect note{20, 376, 320, 24};
    Rect graph{20, 404, 320, 80};
    Rect progress{20, 488, 320, 6};
    Point cells{20, 502};
    double cellWidth = 156, cellHeight = 30, cellStep = 34, columnStep = 164;
    int rows = 5;
    double buttonsY = 702, buttonsX = 48, buttonStep = 64;

    static Layout portrait() { return {}; }
    static Layout landscape() {
        Layout l;
        l.width = 700;
        l.height = 360;
        l.board = {20, 20};
        l.summary[0] = {360, 4, 320, 22};
        l.summary[1] = {360, 26, 320, 22};
        l.note = {360, 50, 320, 22};
        l.graph = {360, 76, 320, 66};
        l.progress = {360, 146, 320, 6};
        l.cells = {360, 158};
        l.cellHeight = 26;
        l.cellStep = 30;
        l.rows = 4;
        l.buttonsY = 314;
        l.buttonsX = 388;
        return l;
    }
};

ReviewScreen::ReviewScreen(Main& main) : main_(main) {}
ReviewScreen::~ReviewScreen() {
    stopJudging();
    if (root_) root_->removeFromParent();
}

const GAME_REVIEW* ReviewScreen::reviewOf(const GAME& game) const {
    if (!review_) return nullptr;
    const std::vector<MOVE>& moves = review_->gameMoves();
    if (static_cast<int>(moves.size()) != game.currentMove) return nullptr;
    for (std::size_t i = 0; i < moves.size(); i++)
        if (!moves[i].equalsMove(game.moveList[i])) return nullptr;
    if (main_.reg()->TextIO.toFEN(game.startPosition()) != fen_) return nullptr;
    return review_.get();
}

bool ReviewScreen::startReview(const std::string& fen, const std::vector<MOVE>& moves) {
    std::string why;
    auto r = GAME_REVIEW::make(fen, moves, {}, &why);
    if (!r) {
        main_.platform().log("Review refused: " + why);
        return false;
    }
    stopJudging();
    review_ = std::move(r);
    generation_++;
    failed_ = false;
    fen_ = fen;
    ply_ = 0;
    dirty_ = true;
    return true;
}

bool ReviewScreen::open() {
    GAME* g = main_.Game();
    if (!g || g->currentMove == 0) {
        main_.services().messages->notice("No moves to review");
        return false;
    }
    if (!reviewOf(*g)) {
        const std::vector<MOVE> moves(g->moveList.begin(), g->moveList.begin() + g->currentMove);
        if (!startReview(main_.reg()->TextIO.toFEN(g->startPosition()), moves)) return false;
    }
    if (!isOpen()) build();
    dirty_ = true;
    refresh();
    return true;
}

void ReviewScreen::close() {
    if (!root_) return;
    root_->removeFromParent();
    root_.reset();
    cells_.clear();
    buttons_.clear();
    stopJudging();
    dirty_ = true;
    main_.setBoardInput(true);
}

void ReviewScreen::tick() {
    if (!review_ || review_->complete() || !isOpen() || judging_ || failed_) return;
    judgeNext();
}

void ReviewScreen::judgeNext() {
    judging_ = true;
    const int ply = review_->positionsDone();
    const std::weak_ptr<bool> alive = alive_;
    const std::uint64_t generation = generation_;
    main_.platform().reviewWork().judge(
        reviewRequest(fen_, review_->gameMoves(), review_->settings().nodesPerPosition, ply),
        [this, alive, generation, ply](const ReviewAnswer& answer) {
            if (alive.expired() || generation != generation_ || !review_) return;
            judging_ = false;
            if (answer.ply != ply || ply != review_->positionsDone()) return;
            std::optional<std::string> why;
            if (!answer.error.empty()) {
                why = answer.error;
            } else {
                why = review_->addEvaluation(answer.evaluation);
            }
            if (why) {
                // Asking again would fail again: the review stays where it is.
                failed_ = true;
                main_.platform().log("Review stopped at position " + std::to_string(ply) + ": " + *why);
                return;
            }
            dirty_ = true;
            refresh();
            if (isOpen() && !review_->complete()) judgeNext();
        });
}

void ReviewScreen::stopJudging() {
    if (!judging_) return;
    judging_ = false;
    main_.platform().reviewWork().stopJudging();
}

void ReviewScreen::goTo(int ply) {
    if (!review_) return;
    ply_ = std::clamp(ply, 0, static_cast<int>(review_->gameMoves().size()));
    dirty_ = true;
    refresh();
}

std::optional<MoveReview> ReviewScreen::shownMove() const {
    if (!review_ || ply_ == 0) return std::nullopt;
    const std::vector<MoveReview> all = review_->moves();
    if (ply_ > static_cast<int>(all.size())) return std::nullopt;
    return all[static_cast<std::size_t>(ply_ - 1)];
}

bool ReviewScreen::tryAgain() {
    const std::optional<MoveReview> m = shownMove();
    if (!m || !marked(m->kind)) return false;
    const std::string fen = main_.reg()->TextIO.toFEN(review_->position(ply_ - 1));
    close();
    return !main_.playFrom(fen).has_value();
}

// Build --------------------------------------------------------------------------------------

void ReviewScreen::build() {
    platform::Platform& p = main_.platform();
    main_.setBoardInput(false);
    root_ = p.createContainer();
    // Taps on the screen's free space stay here, off the game beneath.
    cover_ = p.createRect(1, 1, backColour);
    root_->addChild(cover_);
    panel_ = p.createContainer();
    root_->addChild(panel_);

    boardLayer_ = p.createContainer();
    panel_->addChild(boardLayer_);
    for (GraphicPtr& s : summary_) {
        s = p.createGraphic("PanelText");
        panel_->addChild(s);
    }
    note_ = p.createGraphic("PanelText");
    panel_->addChild(note_);

    graph_ = p.createContainer();
    graph_->setName("reviewGraph");
    panel_->addChild(graph_);
    graph_->onTouchDown([this](platform::Graphic&, Point local) { graphTouch(local); });
    progressTrack_ = p.createRect(1, 1, trackColour);
    panel_->addChild(progressTrack_);
    progressFill_ = p.createRect(1, 1, fillColour);
    panel_->addChild(progressFill_);
    movesLayer_ = p.createContainer();
    panel_->addChild(movesLayer_);

    const std::pair<const char*, const char*> names[] = {{"reviewBack", "Back"},
                                                         {"reviewNext", "Next"},
                                                         {"reviewTry", "Try again"},
                                                         {"reviewCopy", "Copy game"},
                                                         {"reviewClose", "Close"}};
    for (const auto& [name, text] : names) {
        GraphicPtr b = p.createGraphic("ActionButton");
        b->setName(name);
        b->setText(text);
        b->setAccess({.role = platform::AccessRole::Button, .name = text});
        b->onTap([this](platform::Graphic& g) { buttonTap(g.name()); });
        panel_->addChild(b);
        buttons_.push_back(b);
    }

    // Over everything of the game; the banner above it, so that the copy's notice shows.
    platform::Graphic& stage = p.stage();
    stage.addChild(root_);
    if (main_.infoBoard && main_.infoBoard->parent() == &stage)
        stage.setChildIndex(*main_.infoBoard, stage.numChildren() - 1);
    relayout(true);
}

void ReviewScreen::relayout(bool always) {
    if (!root_) return;
    const platform::Size screen = main_.platform().stageSize();
    if (!always && layout_ && screen.width == laidOutFor_.width && screen.height == laidOutFor_.height)
        return;
    laidOutFor_ = screen;
    const bool landscape = screen.width > screen.height;
    layout_ = std::make_unique<Layout>(landscape ? Layout::landscape() : Layout::portrait());
    const Layout& l = *layout_;
    cover_->setSize(screen.width, screen.height);
    const double scale = std::min(screen.width / l.width, screen.height / l.height);
    panel_->setScale(scale);
    panel_->setPosition((screen.width - l.width * scale) / 2, (screen.height - l.height * scale) / 2);

    boardLayer_->setPosition(l.board.x, l.board.y);
    for (int i = 0; i < 2; i++) {
        summary_[i]->setPosition(l.summary[i].x, l.summary[i].y);
        summary_[i]->setSize(l.summary[i].width / textScale, l.summary[i].height / textScale);
        summary_[i]->setScale(textScale);
    }
    note_->setPosition(l.note.x, l.note.y);
    note_->setSize(l.note.width / textScale, l.note.height / textScale);
    note_->setScale(textScale);
    graph_->setPosition(l.graph.x, l.graph.y);
    progressTrack_->setPosition(l.progress.x, l.progress.y);
    progressTrack_->setSize(l.progress.width, l.progress.height);
    progressFill_->setPosition(l.progress.x, l.progress.y);
    movesLayer_->setPosition(l.cells.x, l.cells.y);
    for (std::size_t i = 0; i < buttons_.size(); i++)
        buttons_[i]->setPosition(l.buttonsX + l.buttonStep * static_cast<double>(i), l.buttonsY);
    dirty_ = true;
    refresh();
}

// Drawing ------------------------------------------------------------------------------------

void ReviewScreen::refresh() {
    if (!root_ || !review_) return;
    drawBoard();
    drawGraph();
    drawMoves();
    drawTexts();
}

void ReviewScreen::drawBoard() {
    platform::Platform& p = main_.platform();
    while (boardLayer_->numChildren() > 0) boardLayer_->removeChild(*boardLayer_->childAt(0));
    const bool flip = main_.match().reverse();
    auto place = [&](int sq) {
        const int file = sq % 8, rank = sq / 8;
        const int column = flip ? 7 - file : file;
        const int row = flip ? rank : 7 - rank;
        return Point{column * squareSide, row * squareSide};
    };
    for (int sq = 0; sq < 64; sq++) {
        const bool light = (sq % 8 + sq / 8) % 2 == 1;
        GraphicPtr s = p.createRect(squareSide, squareSide, light ? lightSquare : darkSquare);
        const Point at = place(sq);
        s->setPosition(at.x, at.y);
        boardLayer_->addChild(s);
    }
    // The move shown: its two squares in its class's colour; at a marked move the better
    // move's two squares as well.
    const std::optional<MoveReview> m = shownMove();
    auto mark = [&](int sq, std::uint32_t colour, double inset) {
        GraphicPtr r = p.createRect(squareSide - 2 * inset, squareSide - 2 * inset, colour);
        const Point at = place(sq);
        r->setPosition(at.x + inset, at.y + inset);
        r->setAlpha(0.75);
        boardLayer_->addChild(r);
    };
    if (ply_ > 0) {
        const MOVE& played = review_->gameMoves()[static_cast<std::size_t>(ply_ - 1)];
        const std::uint32_t colour = m && marked(m->kind) ? classColour(m->kind) : playedColour;
        mark(played.from, colour, 0);
        mark(played.to, colour, 0);
        if (m && marked(m->kind)) {
            const MOVE& better = review_->evaluations()[static_cast<std::size_t>(ply_ - 1)].best;
            mark(better.from, betterColour, 4);
            mark(better.to, betterColour, 4);
        }
    }
    const POSITION& pos = review_->position(ply_);
    const std::string look = pieceLook(main_.board().look()).name;
    for (int sq = 0; sq < 64; sq++) {
        const int piece = pos.getPiece(sq);
        if (piece == PIECE::EMPTY) continue;
        GraphicPtr g = p.createGraphic(pieceKind(pieceKey(piece)));
        g->setStateLabel(look);
        const Point at = place(sq);
        g->setPosition(at.x, at.y);
        g->setScale(squareSide / squareSize);
        boardLayer_->addChild(g);
    }
}

void ReviewScreen::drawGraph() {
    platform::Platform& p = main_.platform();
    const Layout& l = *layout_;
    while (graph_->numChildren() > 0) graph_->removeChild(*graph_->childAt(0));
    GraphicPtr back = p.createRect(l.graph.width, l.graph.height, graphBack);
    graph_->addChild(back);
    const int positions = review_->positionCount();
    const double w = l.graph.width / positions;
    const std::vector<double> white = review_->whiteWinChances();
    for (std::size_t i = 0; i < white.size(); i++) {
        const double h = std::max(1.0, l.graph.height * white[i] / 100);
        GraphicPtr bar = p.createRect(std::max(1.0, w), h, graphWhite);
        bar->setPosition(w * static_cast<double>(i), l.graph.height - h);
        graph_->addChild(bar);
    }
    GraphicPtr middle = p.createRect(l.graph.width, 1, graphMiddle);
    middle->setPosition(0, l.graph.height / 2);
    graph_->addChild(middle);
    // The marked moves as dots in their colours on the position after them.
    const std::vector<MoveReview> all = review_->moves();
    for (std::size_t i = 0; i < all.size(); i++) {
        if (!marked(all[i].kind)) continue;
        const double x = w * (static_cast<double>(i) + 1.5);
        const double y = l.graph.height * (1 - white[i + 1] / 100);
        GraphicPtr dot = p.createRect(6, 6, classColour(all[i].kind));
        dot->setPosition(std::clamp(x - 3, 0.0, l.graph.width - 6),
                         std::clamp(y - 3, 0.0, l.graph.height - 6));
        graph_->addChild(dot);
    }
    GraphicPtr shown = p.createRect(2, l.graph.height, shownColour);
    shown->setPosition(std::min(l.graph.width - 2, w * (ply_ + 0.5) - 1), 0);
    graph_->addChild(shown);

    const double done = static_cast<double>(review_->positionsDone()) / positions;
    progressFill_->setSize(std::max(1.0, l.progress.width * done), l.progress.height);
    progressTrack_->setVisible(!review_->complete());
    progressFill_->setVisible(!review_->complete());
}

void ReviewScreen::drawMoves() {
    platform::Platform& p = main_.platform();
    const Layout& l = *layout_;
    while (movesLayer_->numChildren() > 0) movesLayer_->removeChild(*movesLayer_->childAt(0));
    cells_.clear();
    const std::vector<MOVE>& moves = review_->gameMoves();
    const std::vector<MoveReview> judged = review_->moves();
    const int offset = review_->startPosition().whiteMove ? 0 : 1;  // a game that starts with Black
    const int total = static_cast<int>(moves.size());
    const int rowsAll = (total + offset + 1) / 2;
    const int shownIndex = std::max(0, ply_ - 1) + offset;
    const int firstRow = std::clamp(shownIndex / 2 - l.rows / 2, 0, std::max(0, rowsAll - l.rows));
    const int firstNumber = review_->startPosition().fullMoveCounter;
    for (int row = firstRow; row < std::min(rowsAll, firstRow + l.rows); row++) {
        for (int column = 0; column < 2; column++) {
            const int index = 2 * row + column - offset;  // the move's index in the game
            if (index < 0 || index >= total) continue;
            const bool have = index < static_cast<int>(judged.size());
            const MoveClass kind = have ? judged[static_cast<std::size_t>(index)].kind : MoveClass::Good;
            GraphicPtr cell = p.createContainer();
            cell->setName("reviewMove" + std::to_string(index));
            cell->setPosition(l.columnStep * column, l.cellStep * (row - firstRow));
            if (index == ply_ - 1) {
                GraphicPtr frame = p.createRect(l.cellWidth + 4, l.cellHeight + 4, shownColour);
                frame->setPosition(-2, -2);
                cell->addChild(frame);
            }
            cell->addChild(p.createRect(l.cellWidth, l.cellHeight, classColour(kind)));
            POSITION before = review_->position(index);
            const std::string san =
                main_.reg()->TextIO.moveToString(before, moves[static_cast<std::size_t>(index)]);
            const std::string number = std::to_string(firstNumber + row) + (column == 0 ? ". " : "... ");
            GraphicPtr text = p.createGraphic("PanelText");
            text->setText(number + san + markOf(kind));
            text->setPosition(6, 0);
            text->setSize((l.cellWidth - 8) / textScale, l.cellHeight / textScale);
            text->setScale(textScale);
            cell->addChild(text);
            cell->onTap([this, index](platform::Graphic&) { goTo(index + 1); });
            const std::string kindName = className(kind);
            cell->setAccess({.role = platform::AccessRole::Button,
                             .name = number + san + (kindName.empty() ? "" : ", " + kindName)});
            movesLayer_->addChild(cell);
            cells_.emplace_back(index, cell);
        }
    }
}

std::string ReviewScreen::summaryText(bool white) const {
    if (!review_) return "";
    const SideSummary s = review_->summary(white);
    char accuracy[16];
    std::snprintf(accuracy, sizeof accuracy, "%.1f", s.accuracy);
    return std::string(white ? "White" : "Black") + ": accuracy " + accuracy + ", ?! " +
           std::to_string(s.inaccuracies) + ", ? " + std::to_string(s.mistakes) + ", ?? " +
           std::to_string(s.blunders);
}

std::string ReviewScreen::noteText() const { return note_ ? note_->text() : ""; }

void ReviewScreen::drawTexts() {
    const bool running = !review_->complete();
    for (int i = 0; i < 2; i++) summary_[i]->setText(summaryText(i == 0));
    std::string note;
    const std::optional<MoveReview> m = shownMove();
    if (m && marked(m->kind) && !m->betterLine.empty()) {
        note = "Best was " + m->betterLine.front() + ":";
        for (std::size_t i = 0; i < m->betterLine.size() && i < 4; i++) note += " " + m->betterLine[i];
    } else if (m && (m->kind == MoveClass::Book || m->kind == MoveClass::Forced)) {
        note = m->san + ": " + className(m->kind);
    } else if (ply_ == 0) {
        note = "Start position";
    } else if (m) {
        note = m->san + (m->betterLine.empty() ? ": the engine's move" : ": good");
    }
    if (running) {
        const int percent = 100 * review_->positionsDone() / review_->positionCount();
        note = "Reviewing... " + std::to_string(percent) + "%" + (note.empty() ? "" : "  " + note);
    }
    note_->setText(note);
    for (const GraphicPtr& b : buttons_) {
        if (b->name() == "reviewTry") b->setVisible(m && marked(m->kind));
        if (b->name() == "reviewBack") b->setAlpha(ply_ > 0 ? 1 : 0.4);
        if (b->name() == "reviewNext")
            b->setAlpha(ply_ < static_cast<int>(review_->gameMoves().size()) ? 1 : 0.4);
    }
}

// Input --------------------------------------------------------------------------------------

void ReviewScreen::graphTouch(Point local) {
    if (!review_ || !layout_) return;
    const int positions = review_->positionCount();
    const int at = static_cast<int>(std::floor(local.x / (layout_->graph.width / positions)));
    goTo(std::clamp(at, 0, std::max(0, review_->positionsDone() - 1)));
}

void ReviewScreen::buttonTap(const std::string& name) {
    if (name == "reviewBack") {
        goTo(ply_ - 1);
    } else if (name == "reviewNext") {
        goTo(ply_ + 1);
    } else if (name == "reviewTry") {
        tryAgain();
    } else if (name == "reviewCopy") {
        copyGame();
    } else if (name == "reviewClose") {
        close();
    }
}

void ReviewScreen::copyGame() {
    if (!review_) return;
    const std::weak_ptr<bool> alive = alive_;
    main_.platform().clipboard().setText(main_.gamePGN(), [this, alive](bool done) {
        if (alive.expired()) return;
        main_.services().messages->notice(done ? "Game copied" : "The game could not be copied");
    });
}

GraphicPtr ReviewScreen::moveCell(int moveIndex) const {
    for (const auto& [index, cell] : cells_)
        if (index == moveIndex) return cell;
    return nullptr;
}

GraphicPtr ReviewScreen::button(const std::string& name) const {
    for (const GraphicPtr& b : buttons_)
        if (b->name() == name) return b;
    return nullptr;
}

// Stored form --------------------------------------------------------------------------------

std::string ReviewScreen::storeText() const {
    if (!review_) return "";
    std::string moves;
    for (const MOVE& m : review_->gameMoves()) {
        if (!moves.empty()) moves += ' ';
        moves += TEXTIO::moveToUCIString(m);
    }
    std::string out = storeHead;
    out += '\n';
    out += fen_;
    out += '\n';
    out += moves;
    out += '\n';
    out += std::to_string(ply_);
    out += isOpen() ? " open\n" : " closed\n";
    out += review_->store();
    return out;
}

void ReviewScreen::save() {
    if (!dirty_ || !review_) return;
    dirty_ = false;
    const std::string text = storeText();
    if (text == lastStored_) return;
    if (main_.platform().storedValues().set(storeKey, text)) lastStored_ = text;
}

void ReviewScreen::restore() {
    const std::optional<std::string> text = main_.platform().storedValues().get(storeKey);
    if (!text) return;
    auto refuse = [&](const std::string& why) { main_.platform().log("Stored review ignored: " + why); };
    std::istringstream in(*text);
    std::string head, fen, moveText, place;
    if (!std::getline(in, head) || head != storeHead || !std::getline(in, fen) ||
        !std::getline(in, moveText) || !std::getline(in, place))
        return refuse("its head does not read");
    Registry& reg = *main_.reg();
    const FenResult start = reg.TextIO.readFEN(fen);
    if (!start) return refuse("its start position does not read");
    const std::optional<std::vector<MOVE>> moves = movesFromUci(reg, *start.pos, moveText);
    if (!moves) return refuse("its moves do not play");
    std::istringstream placeIn(place);
    int ply = 0;
    std::string state;
    if (!(placeIn >> ply >> state) || (state != "open" && state != "closed"))
        return refuse("its place does not read");
    if (!startReview(fen, *moves)) return refuse("the game cannot be reviewed");
    const std::streamoff at = in.tellg();
    const std::string rest = at < 0 ? std::string() : text->substr(static_cast<std::size_t>(at));
    if (const std::optional<std::string> why = review_->restore(rest)) {
        review_.reset();
        return refuse(*why);
    }
    lastStored_ = *text;
    ply_ = std::clamp(ply, 0, static_cast<int>(moves->size()));
    if (state == "open") {
        build();
        refresh();
    }
    dirty_ = false;
}

}  // namespace orvane::app
