#include "kinds.h"

#include <array>
#include <utility>

namespace orvane::app {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> pieceKinds{{
    {"wk", "whiteKingMc"},
    {"wq", "whiteQueenMc"},
    {"wr", "whiteRookMc"},
    {"wb", "whiteBishopMc"},
    {"wn", "whiteKnightMc"},
    {"wp", "whitePawnMc"},
    {"bk", "blackKingMc"},
    {"bq", "blackQueenMc"},
    {"br", "blackRookMc"},
    {"bb", "blackBishopMc"},
    {"bn", "blackKnightMc"},
    {"bp", "blackPawnMc"},
}};

std::vector<KindInfo> makeTable() {
    const platform::Point centre{0.5, 0.5};
    const platform::Size button{overlayButtonSize, overlayButtonSize};
    const platform::Size square{squareSize, squareSize};
    std::vector<KindInfo> t;

    // Board (board-layer units)
    t.push_back({.name = "whiteSquareMc", .size = square});
    t.push_back({.name = "blackSquareMc", .size = square});
    for (const auto& [key, kind] : pieceKinds)
        t.push_back({.name = std::string(kind), .size = square, .stateLabels = {"3D", "Flat"}});
    t.push_back({.name = "cursorDisplayer", .size = square});
    t.push_back({.name = "effectedMc", .size = square});
    t.push_back({.name = "boardOrderDisplayer", .size = {80, 36}, .stateLabels = {"", ""}});
    t.push_back({.name = "moreGamesMc", .size = {110, 40}, .text = "More games"});
    t.push_back({.name = "autoButton", .size = {40, 30}, .stateLabels = {"", ""}});
    t.push_back({.name = "BG",
                 .size = {660, 580},
                 .parts = {{"boardFrame", "", {8, 8}, {384, 384}},
                           {"tacquino_right", "", {400, 100}, {240, 170}},
                           {"tacquino_down", "", {40, 440}, {240, 120}}}});
    t.push_back({.name = "PanelText", .size = {100, 24}});

    // Screen overlay (screen units)
    t.push_back({.name = "loadingMc", .size = {120, 120}, .pivot = centre});
    t.push_back({.name = "reOrient", .size = button, .pivot = centre});
    t.push_back({.name = "MenuBTN", .size = button, .pivot = centre});
    t.push_back({.name = "PieceSwap", .size = button, .pivot = centre, .stateLabels = {"", ""}});
    t.push_back({.name = "GameOptions", .size = button, .pivot = centre});
    t.push_back({.name = "UNDO_BTN", .size = button, .pivot = centre});
    t.push_back({.name = "HELP_BTN", .size = button, .pivot = centre});
    t.push_back({.name = "INFO_GAME",
                 .size = {420, 80},
                 .pivot = centre,
                 .parts = {{"infoText", "PanelText", {10, 20}, {400, 40}}}});
    t.push_back({.name = "CharactersIcons",
                 .size = {60, 60},
                 .stateLabels = {"Basic", "Jane", "Abby", "Dave", "Eve", "Jill", "Pier", "Pat", "Nick",
                                 "Flin", "Jeff"}});
    t.push_back({.name = "ChessMatchInfo",
                 .size = {240, 90},
                 .pivot = centre,
                 .parts = {{"CharactersIcons", "CharactersIcons", {10, 15}, {60, 60}},
                           {"tempoPlayer", "PanelText", {80, 15}, {150, 28}, "00:00:00"},
                           {"tempoAvversario", "PanelText", {80, 50}, {150, 28}, "00:00:00"}}});
    t.push_back({.name = "newGameMc",
                 .size = {420, 300},
                 .pivot = centre,
                 .parts = {{"titleText", "PanelText", {20, 20}, {380, 40}, "New game"},
                           {"startBtn", "", {135, 220}, {150, 50}},
                           {"closeBtn", "", {370, 10}, {40, 40}}}});
    return t;
}

}  // namespace

const std::vector<KindInfo>& kindTable() {
    static const std::vector<KindInfo> table = makeTable();
    return table;
}

const KindInfo* findKind(std::string_view name) {
    for (const KindInfo& k : kindTable())
        if (k.name == name) return &k;
    return nullptr;
}

std::string pieceKind(std::string_view key) {
    for (const auto& [k, kind] : pieceKinds)
        if (k == key) return std::string(kind);
    return "";
}

}  // namespace orvane::app
