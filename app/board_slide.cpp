// The slide of the board view's pieces when a move is shown for the first time: the moving piece goes
// from its old square to its new one (a castling rook with it), a promoting pawn becomes the
// chosen piece when it arrives, and a captured piece stays on its square, and out of its tray,
// until the slide ends. The game has the move already; only the picture follows it. A redraw
// of the board ends a running slide first, so nothing is ever left half way.
#include <algorithm>
#include <cstdlib>

#include "board_pieces.h"
#include "kinds.h"
#include "main_controller.h"

namespace orvane::app {

using platform::GraphicPtr;
using platform::Point;

namespace {

constexpr double slideSeconds = 0.15;

}  // namespace

struct BoardView::Slide {
    struct Mover {
        GraphicPtr graphic;
        Point to;
    };
    std::vector<Mover> movers;        // lifted above the other pieces while they slide
    std::vector<GraphicPtr> removed;  // taken away at the end: the captured piece, a promoting pawn
    std::vector<GraphicPtr> shown;    // shown at the end: the promoted piece, the captured one's tray place
};

void Main::slideLastMove() {
    board_.endSlide();
    GAME* g = Game();
    if (!g || !guiContainer || g->currentMove < 1 || g->currentMove > static_cast<int>(g->hist.size()))
        return;
    const auto last = static_cast<std::size_t>(g->currentMove - 1);
    board_.slideMove(g->hist[last], g->moveList[last], g->pos);
}

void BoardView::slideMove(const POSITION& before, const MOVE& m, const POSITION& after) {
    endSlide();
    const int piece = before.getPiece(m.from);
    if (piece == PIECE::EMPTY) return;

    const auto placeOf = [this](int sq, Point& at) {
        int column = 0;
        int row = 0;
        if (!squareCell(TEXTIO::squareToString(sq), column, row)) return false;
        at = {boardLeft + cell * column, boardTop + cell * row};
        return true;
    };
    // The graphic that the new picture has on a square; null when none.
    const auto graphicOn = [&](int sq) -> GraphicPtr {
        Point at;
        if (!placeOf(sq, at)) return nullptr;
        for (const GraphicPtr& p : piecesArray)
            if (p->x() == at.x && p->y() == at.y) return p;
        return nullptr;
    };
    const auto newPiece = [this](int code, Point at) {
        GraphicPtr p = platform_.createGraphic(pieceKind(pieceKey(code)));
        p->setPosition(at.x, at.y);
        p->setStateLabel(pieceLook(pieceType).name);
        return p;
    };

    const GraphicPtr arrived = graphicOn(m.to);
    Point from;
    Point to;
    if (!arrived || !placeOf(m.from, from) || !placeOf(m.to, to)) return;
    auto s = std::make_shared<Slide>();

    // The rook first, so that the king passes above it.
    if (PIECE::makeWhite(piece) == PIECE::WKING && std::abs(m.to - m.from) == 2) {
        const int rookFrom = m.to > m.from ? m.from + 3 : m.from - 4;
        const GraphicPtr rook = graphicOn((m.from + m.to) / 2);
        Point rookStart;
        if (rook && placeOf(rookFrom, rookStart)) {
            s->movers.push_back({rook, {rook->x(), rook->y()}});
            rook->setPosition(rookStart.x, rookStart.y);
        }
    }
    GraphicPtr mover = arrived;
    if (m.promoteTo != PIECE::EMPTY) {
        // The pawn makes the way; the chosen piece takes its place at the end.
        mover = newPiece(piece, from);
        layer_->addChild(mover);
        arrived->setVisible(false);
        s->removed.push_back(mover);
        s->shown.push_back(arrived);
    }
    s->movers.push_back({mover, to});
    mover->setPosition(from.x, from.y);
    for (const Slide::Mover& mv : s->movers) layer_->setChildIndex(*mv.graphic, layer_->numChildren() - 1);

    int capturedSq = m.to;
    int captured = before.getPiece(m.to);
    if (PIECE::makeWhite(piece) == PIECE::WPAWN && m.from % 8 != m.to % 8 && captured == PIECE::EMPTY) {
        capturedSq = PIECE::isWhite(piece) ? m.to - 8 : m.to + 8;  // en passant
        captured = before.getPiece(capturedSq);
    }
    Point capturedAt;
    if (captured != PIECE::EMPTY && placeOf(capturedSq, capturedAt)) {
        const GraphicPtr c = newPiece(captured, capturedAt);
        layer_->addChildAt(c, layer_->childIndex(*s->movers.front().graphic));
        s->removed.push_back(c);
    }
    // The trays get their new pieces at the end: those missing now that were not before.
    std::vector<std::string> wasMissing = missingPieceKeys(before);
    for (const std::string& key : missingPieceKeys(after)) {
        if (const auto it = std::find(wasMissing.begin(), wasMissing.end(), key); it != wasMissing.end()) {
            wasMissing.erase(it);
            continue;
        }
        const std::string kind = pieceKind(key);
        const auto it = std::find_if(missingPiecesArray.rbegin(), missingPiecesArray.rend(),
                                     [&](const GraphicPtr& t) { return t->kind() == kind && t->visible(); });
        if (it == missingPiecesArray.rend()) continue;
        (*it)->setVisible(false);
        s->shown.push_back(*it);
    }

    slide_ = s;
    // Every mover slides as long; the end of the last one started ends the slide. A slide that
    // has been ended or replaced meanwhile, or whose controller is gone, leaves it alone.
    for (std::size_t i = 0; i < s->movers.size(); i++) {
        const Slide::Mover& mv = s->movers[i];
        std::function<void()> onEnd;
        if (i + 1 == s->movers.size()) {
            onEnd = [this, running = std::weak_ptr<Slide>(s)] {
                const std::shared_ptr<Slide> still = running.lock();
                if (still && still == slide_) endSlide();
            };
        }
        platform_.tween(*mv.graphic, slideSeconds, {.x = mv.to.x, .y = mv.to.y}, platform::Ease::Out,
                        std::move(onEnd));
    }
}

void BoardView::endSlide() {
    if (!slide_) return;
    const std::shared_ptr<Slide> s = std::move(slide_);
    slide_.reset();
    for (const Slide::Mover& mv : s->movers) {
        platform_.killTweensOf(*mv.graphic);
        mv.graphic->setPosition(mv.to.x, mv.to.y);
    }
    for (const GraphicPtr& g : s->removed) g->removeFromParent();
    for (const GraphicPtr& g : s->shown) g->setVisible(true);

    // The movers go back into the pieces' row order (a piece lower down overlaps the one above
    // it), each right above the piece before it, which is in its place already.
    const auto moved = [&](const GraphicPtr& p) {
        return std::any_of(s->movers.begin(), s->movers.end(),
                           [&](const Slide::Mover& mv) { return mv.graphic == p; });
    };
    for (std::size_t k = 0; k < piecesArray.size(); k++) {
        const GraphicPtr& p = piecesArray[k];
        if (!moved(p) || p->parent() != layer_.get()) continue;
        if (k > 0) {
            layer_->setChildIndex(*p, layer_->childIndex(*piecesArray[k - 1]) + 1);
            continue;
        }
        const auto below = std::find_if(piecesArray.begin(), piecesArray.end(),
                                        [&](const GraphicPtr& q) { return !moved(q); });
        if (below != piecesArray.end()) layer_->setChildIndex(*p, layer_->childIndex(**below));
    }
}

}  // namespace orvane::app
