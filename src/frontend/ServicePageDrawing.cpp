/*
 * Paints the service pages and the overlays that lie over the game, using a shared Painter. draw()
 * asks ServiceScreens which page shows and hands over to that page's method, which takes its card
 * and control from the same layout code that taps are tested against. Boxes are in screen units
 * with y up until boxRect turns them into window pixels. Writing goes through drawLabel, which
 * keeps rendered text in labels_ and marks what it used, so endFrame has to come after the frame's
 * drawing or labels still in use would be dropped. Later fills cover earlier ones, so backgrounds
 * come first.
 */
#include "frontend/ServicePageDrawing.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/services/GameServices.h"
#include "platform/services/LocalAdsService.h"

namespace dustup {

// The textures belong to the SDL renderer, so this object has to be destroyed before that renderer
// is. An entry whose text failed to render holds a null texture, which SDL_DestroyTexture turns
// away without harm.
ServicePageDrawing::~ServicePageDrawing() {
    for (auto& [text, t] : labels_) SDL_DestroyTexture(t.texture);
}

namespace {

// `line` cut to `letters` with "..." at its end when it is longer, never inside a letter.
std::string cutToFit(const std::string& line, std::size_t letters) {
    // Lengths here are bytes, so a line with multi-byte UTF-8 letters is cut earlier than its
    // letter count suggests. `letters` has to be at least 3, because the subtraction below is
    // unsigned.
    if (line.size() <= letters) return line;
    // Room is kept for the dots: with 44 letters the cut starts at 41. The loop then steps back
    // while the first byte to be dropped is a UTF-8 continuation byte (10xxxxxx), so a letter is
    // dropped whole.
    std::size_t cut = letters - 3;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return line.substr(0, cut) + "...";
}

// The light ink of the pages' writing, the softer one of headings and the gold of the player's own.
constexpr Color kPageInk{1, 0.96f, 0.86f, 1};
constexpr Color kPageSoftInk{0.95f, 0.82f, 0.6f, 1};
constexpr Color kPageGold{1, 0.85f, 0.3f, 1};

std::string dateOf(std::int64_t secondsSince1970) {
    // Zero and negative times count as no date and read as a dash, as does a time localtime_r
    // can't express. Other times are shown in the device's own time zone.
    if (secondsSince1970 <= 0) return "-";
    auto t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "-";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace

SDL_FRect ServicePageDrawing::wholeWindow() const {
    // This is measured in window pixels already and must not go through boxRect, which would scale
    // it again.
    return {0, 0, static_cast<float>(painter_.fit().windowWidth), static_cast<float>(painter_.fit().windowHeight)};
}

SDL_FRect ServicePageDrawing::boxRect(const ScreenBox& box) const {
    // A ScreenBox is held by its bottom-left corner with y up, while SDL wants the top-left with y
    // down. So the box's top edge is what gets converted: y 10 and height 30 give the point at 40.
    // Width and height need only the scale.
    Vec2 topLeft = painter_.fit().toWindow(box.x, box.y + box.height);
    return {topLeft.x, topLeft.y, box.width * painter_.fit().scale, box.height * painter_.fit().scale};
}

void ServicePageDrawing::drawLabel(const std::string& text, const ScreenBox& box, float fontSize, Color c, bool bold,
                                   float alignX) {
    // The text is rasterised at its final window size, so it is never stretched. Size 26 at scale
    // 0.5 becomes 13 pixels, and anything that would round below 4 is held at 4.
    int pixelSize = std::max(4, static_cast<int>(std::lround(fontSize * painter_.fit().scale)));
    // The key is text, pixel size and weight. Colour and place are left out because they are
    // applied on drawing, so one texture serves the same words in several inks. A changed scale
    // gives new keys, and the old sizes fall out at endFrame.
    TextTexture& t = labels_[{text, pixelSize, bold}];
    t.used = true;
    if (!t.texture) {
        if (TTF_Font* f = painter_.font(bold ? kBoldFont : kDefaultFont, pixelSize)) {
            // Rendered in white because the colour mod below multiplies the texture's colour; any
            // other base would taint the ink asked for.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
                t.texture = SDL_CreateTextureFromSurface(painter_.target(), s);
                t.width = s->w, t.height = s->h;
                SDL_FreeSurface(s);
            }
        }
        // The entry stays in the map without a texture, so the next drawing of the same label
        // tries again.
        if (!t.texture) return;
    }
    SDL_FRect r = boxRect(box);
    // The texture may have been drawn in another ink earlier, even in this frame, so colour and
    // alpha are set before each copy.
    SDL_SetTextureColorMod(t.texture, colourByte(c.r), colourByte(c.g), colourByte(c.b));
    SDL_SetTextureAlphaMod(t.texture, colourByte(c.a));
    // The spare width is shared out by alignX: an 80-pixel text in a 200-pixel box starts 60 in at
    // 0.5 and at the edge at 0. A text wider than its box makes the spare width negative and, when
    // centred, sticks out equally on both sides.
    SDL_FRect dst{r.x + (r.w - static_cast<float>(t.width)) * alignX, r.y + (r.h - static_cast<float>(t.height)) * 0.5f,
                  static_cast<float>(t.width), static_cast<float>(t.height)};
    SDL_RenderCopyF(painter_.target(), t.texture, nullptr, &dst);
}

void ServicePageDrawing::drawControl(const ScreenBox& box, const char* label, bool focused) {
    const SpriteRef& art = painter_.stock().button;
    // White leaves the sprite's own colours as they are; the brown is passed when the stock has no
    // button art.
    painter_.drawSpriteInRect(art, boxRect(box), art ? Color{1, 1, 1, 1} : Color{0.55f, 0.35f, 0.2f, 1});
    drawLabel(label, box, 26, kPageInk, true);
    if (focused) painter_.focusRing(boxRect(box));
}

void ServicePageDrawing::drawPagePanel(const ScreenBox& card) {
    // The game stays in sight, dimmed, behind the page. The board is drawn in flat bands: the
    // panel sprite stretched this large would blow its one-pixel rope edge up into blocks.
    painter_.fill(wholeWindow(), {0, 0, 0, 0.6f});
    // Four nested fills, each covering the middle of the one before. Insets of 5, 10 and 16 leave
    // a dark rim 5 wide, a light band of 5, a dark band of 6 and then the face. Width and height
    // shrink by twice the inset to keep the bands even.
    painter_.fill(boxRect(card), {0.1f, 0.08f, 0.12f, 1});
    painter_.fill(boxRect({card.x + 5, card.y + 5, card.width - 10, card.height - 10}), {0.86f, 0.66f, 0.42f, 1});
    painter_.fill(boxRect({card.x + 10, card.y + 10, card.width - 20, card.height - 20}), {0.29f, 0.17f, 0.1f, 1});
    painter_.fill(boxRect({card.x + 16, card.y + 16, card.width - 32, card.height - 32}), {0.48f, 0.29f, 0.16f, 1});
}

void ServicePageDrawing::drawPhone(const ScreenBox& body, bool lit) {
    // Taken from the shorter side, so the phone has the same rim upright and turned: 120 by 220
    // gives 12 both ways, and a lit area of 96 by 196 or 196 by 96.
    const float bezel = std::min(body.width, body.height) * 0.1f;
    painter_.fill(boxRect(body), {0.1f, 0.08f, 0.12f, 1});
    painter_.fill(boxRect({body.x + bezel, body.y + bezel, body.width - 2 * bezel, body.height - 2 * bezel}),
                  lit ? Color{0.95f, 0.8f, 0.35f, 1} : Color{0.29f, 0.17f, 0.1f, 1});
}

void ServicePageDrawing::drawTurnPrompt() {
    const float width = static_cast<float>(painter_.fit().screenWidth);
    const float height = static_cast<float>(painter_.fit().screenHeight);
    const float cardWidth = std::min(width - 80, 1000.0f), cardHeight = 560;
    const ScreenBox card{(width - cardWidth) / 2, (height - cardHeight) / 2, cardWidth, cardHeight};
    drawPagePanel(card);
    // The phone upright, dark, and beside it turned on its side, lit: the way to hold it.
    const float middle = card.x + card.width / 2;
    drawPhone({middle - 250, card.y + 90, 120, 220}, false);
    drawLabel(">", {middle - 90, card.y + 150, 80, 100}, 90, kPageInk, true);
    drawPhone({middle + 30, card.y + 140, 220, 120}, true);
    drawLabel("Turn your phone sideways to play.", {card.x, card.y + card.height - 150, card.width, 90}, 44, kPageInk,
              true);
}

void ServicePageDrawing::drawProblems(const std::vector<std::string>& lines) {
    constexpr std::size_t kShown = 6;
    constexpr float kLine = 30;
    const float width = static_cast<float>(painter_.fit().screenWidth);
    const float top = static_cast<float>(painter_.fit().screenHeight);
    const std::size_t shown = std::min(lines.size(), kShown);
    // One line more than the problems, for the heading, and 10 to spare: two problems give 100. An
    // empty list still draws the band and its heading.
    const float height = kLine * static_cast<float>(shown + 1) + 10;
    painter_.fill(boxRect({0, top - height, width, height}), {0.25f, 0.02f, 0.02f, 0.85f});
    drawLabel("This change does not load; the game goes on with the last version that did:",
              {0, top - kLine - 5, width, kLine}, 20, {1, 0.85f, 0.4f, 1}, true);
    for (std::size_t i = 0; i < shown; ++i) {
        // The last slot turns into a count when the list is too long, and that count includes the
        // line it replaces. Nine problems show five lines and "and 4 more problems"; exactly six
        // are all shown.
        std::string line = i + 1 == kShown && lines.size() > kShown
                               ? "and " + std::to_string(lines.size() - kShown + 1) + " more problems"
                               : lines[i];
        // About half a font size a letter: a longer line is cut rather than run off both sides.
        drawLabel(cutToFit(line, static_cast<std::size_t>(width / 10)),
                  {0, top - kLine * static_cast<float>(i + 2) - 5, width, kLine}, 18, kPageInk);
    }
}

void ServicePageDrawing::drawNote(const std::string& line) {
    const float width = static_cast<float>(painter_.fit().screenWidth);
    painter_.fill(boxRect({0, 0, width, 36}), {0.05f, 0.05f, 0.1f, 0.8f});
    drawLabel(line, {0, 3, width, 30}, 20, kPageInk);
}

void ServicePageDrawing::drawFieldList(const std::vector<std::string>& lines, int chosen) {
    constexpr float kWidth = 400, kLine = 24, kMargin = 8;
    constexpr std::size_t kLetters = 44;  // about what fits across the column at this size
    const float right = static_cast<float>(painter_.fit().screenWidth);
    const float top = static_cast<float>(painter_.fit().screenHeight);
    const float left = right - kWidth;
    const float bottom = 40;  // above the note
    painter_.fill(boxRect({left, bottom, kWidth, top - bottom}), {0.05f, 0.05f, 0.1f, 0.8f});
    // On a screen 720 high this is (720 - 40 - 8) / 24 = 28 rows. At least one row is kept however
    // low the screen is.
    const int fits = std::max(1, static_cast<int>((top - bottom - kMargin) / kLine));
    const int first = std::max(0, chosen - fits + 2);
    for (int i = first; i < static_cast<int>(lines.size()) && i - first < fits; ++i) {
        const ScreenBox row{left + kMargin, top - kMargin - kLine * static_cast<float>(i - first + 1),
                            kWidth - 2 * kMargin, kLine};
        if (i == chosen) painter_.fill(boxRect(row), {0.35f, 0.25f, 0.1f, 0.9f});
        const std::string& line = lines[static_cast<std::size_t>(i)];
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the line begins with two spaces. Lines that don't, an empty one included, count as
        // headings.
        const bool header = line.rfind("  ", 0) != 0;
        drawLabel(cutToFit(line, kLetters), row, 16, header ? Color{1, 0.85f, 0.4f, 1} : kPageInk, header, 0);
    }
}

// The panel has to come first, since it dims the whole window and would cover the title and
// control. The card is returned so that the page's rows are placed from the same rectangle.
ScreenBox ServicePageDrawing::drawPageBoard(const ServiceScreens& screens, ServiceScreens::Page page,
                                            const char* title) {
    Screen screen{painter_.fit().screenWidth, painter_.fit().screenHeight};
    ScreenBox card = ServiceScreens::card(page, screen);
    drawPagePanel(card);
    drawLabel(title, {card.x, card.y + card.height - 88, card.width, 64}, 40, kPageInk, true);
    drawControl(ServiceScreens::control(page, screen), "Close", screens.controlFocused());
    return card;
}

void ServicePageDrawing::draw(const ServiceScreens& screens) {
    // page() names a page only when its service is there and has that page open. The methods
    // called here rely on this and dereference the service and its screen without a test, so they
    // must not be called for any other page.
    switch (screens.page()) {
        case ServiceScreens::Page::Advertisement:
            drawAdvertisement(screens);
            break;
        case ServiceScreens::Page::Leaderboards:
            drawLeaderboards(screens);
            break;
        case ServiceScreens::Page::Achievements:
            drawAchievements(screens);
            break;
        case ServiceScreens::Page::None:
            break;
    }
}

void ServicePageDrawing::drawAdvertisement(const ServiceScreens& screens) {
    using Page = ServiceScreens::Page;
    LocalAdsService& ads = *screens.ads();
    LocalAdsService::Screen ad = ads.screen();
    Screen screen{painter_.fit().screenWidth, painter_.fit().screenHeight};
    // The advertisement hides the game entirely, as a phone's ad player does.
    painter_.fill(wholeWindow(), {0.06f, 0.05f, 0.08f, 1});

    ScreenBox card = ServiceScreens::card(Page::Advertisement, screen);
    // The floor keeps the division below valid when the watch time is set to zero. With 30 seconds
    // to watch and 7.5 left, `played` is 0.75; it drives both the coin and the progress bar.
    float watch = std::max(ads.settings().watchSeconds, 0.001f);
    float played = std::clamp(1.0f - ad.secondsLeft / watch, 0.0f, 1.0f);
    // The card's colour breathes and a coin rolls across it as the advertisement plays.
    float beat = 0.5f + 0.5f * std::sin(ad.secondsLeft * 4.0f);
    painter_.fill(boxRect({card.x - 6, card.y - 6, card.width + 12, card.height + 12}), {0.1f, 0.07f, 0.05f, 1});
    painter_.fill(boxRect(card), {0.85f + 0.1f * beat, 0.55f + 0.08f * beat, 0.25f, 1});
    // y runs up, so starting at 62% makes this the upper part of the card: on a card 400 high it
    // begins at 248 and is 152 tall.
    ScreenBox band{card.x, card.y + card.height * 0.62f, card.width, card.height * 0.38f};
    painter_.fill(boxRect(band), {0.55f, 0.2f + 0.05f * beat, 0.15f, 1});

    // Eight frames a second, wrapped to the four coin sprites. Time left runs down, so they go by
    // in falling order: 1.0 s left gives 8 % 4 = 0, and 0.9 s gives 7 % 4 = 3.
    int frame = static_cast<int>(ad.secondsLeft * 8.0f) % 4;
    float coinSide = 64;
    // The coin's own width and a margin of 24 at both ends come off the run, so it stays on the
    // card. A card 720 wide leaves 608 to roll.
    float coinX = card.x + 24 + (card.width - 48 - coinSide) * played;
    float hop = std::fabs(std::sin(ad.secondsLeft * 5.0f)) * 40;
    const SpriteRef& coin = painter_.stock().coin[frame];
    painter_.drawSpriteInRect(coin, boxRect({coinX, card.y + 96 + hop, coinSide, coinSide}),
                              coin ? Color{1, 1, 1, 1} : Color{0.95f, 0.8f, 0.2f, 1});

    Color ink{1, 0.97f, 0.9f, 1}, dark{0.2f, 0.1f, 0.05f, 1};
    drawLabel(ad.testMode ? "TEST ADVERTISEMENT" : "ADVERTISEMENT",
              {band.x, band.y + band.height * 0.45f, band.width, band.height * 0.5f}, 44, ink, true);
    drawLabel(ad.testMode ? "This is a test advertisement. Nothing is for sale."
                          : "An advertisement from the local ads service.",
              {band.x, band.y + 8, band.width, band.height * 0.4f}, 22, ink);
    drawLabel("Ad unit: " + ad.adUnitId, {card.x, card.y + 200, card.width, 36}, 20, dark);

    // Rounded up, so 2.4 s left reads 3 and zero is reached only at the end. The small amount
    // taken off first keeps a float such as 3.0005 from reading 4.
    int seconds = static_cast<int>(std::ceil(ad.secondsLeft - 1e-3f));
    drawLabel("Reward in " + std::to_string(std::max(seconds, 0)) + " s", {card.x, card.y + 46, card.width, 40}, 28,
              dark, true);
    ScreenBox bar{card.x + 40, card.y + 24, card.width - 80, 14};
    painter_.fill(boxRect(bar), {0.3f, 0.15f, 0.08f, 1});
    painter_.fill(boxRect({bar.x, bar.y, bar.width * played, bar.height}), {1, 0.92f, 0.55f, 1});

    drawControl(ServiceScreens::control(Page::Advertisement, screen), "Skip", screens.controlFocused());
}

void ServicePageDrawing::drawLeaderboards(const ServiceScreens& screens) {
    const LeaderboardScreen& page = *screens.games()->leaderboardScreen();
    ScreenBox card = drawPageBoard(screens, ServiceScreens::Page::Leaderboards, "Leaderboards");
    // `y` is the top edge of the next row here and in drawBoard. A row's box therefore starts at y
    // - kRow, and y drops by kRow after it.
    float y = card.y + card.height - 130;
    constexpr float kRow = 38;
    if (!page.notice.empty() || page.boards.empty())
        drawLabel(page.notice.empty() ? "No scores yet" : page.notice, {card.x, y - kRow, card.width, kRow}, 26,
                  kPageSoftInk);
    // The limit is shared by all boards and counts score rows, not titles or column heads. After a
    // board of seven, the next has three left. Testing before drawBoard keeps a title from
    // appearing with no room for scores.
    int rows = 0;
    for (const auto& board : page.boards) {
        if (rows >= ServiceScreens::kRowsShown) break;
        y = drawBoard(board, card, y, rows);
    }
}

// A board's title, its columns (the player's name among them when the board has names), its
// rows, and the player's own standing at the card's foot; the height left below them.
float ServicePageDrawing::drawBoard(const LeaderboardScreen::Board& board, const ScreenBox& card, float y, int& rows) {
    constexpr float kRow = 38;
    // One named entry is enough to give the whole board a Player column.
    const bool named = std::any_of(board.topScores.begin(), board.topScores.end(),
                                   [](const ScoreEntry& e) { return !e.name.empty(); });
    // Without names the name and score columns start at the same place, the name's width is zero
    // and it isn't drawn. On a card 760 wide the score then starts at 212.8; with names, the name
    // starts at 121.6 and the score at 380. The date stays at 501.6 in both.
    const float rankX = card.x + 40, nameX = card.x + card.width * (named ? 0.16f : 0.28f);
    const float scoreX = card.x + card.width * (named ? 0.50f : 0.28f), dateX = card.x + card.width * 0.66f;
    const float right = card.x + card.width - 40;
    const float rankW = (named ? nameX : scoreX) - rankX, nameW = scoreX - nameX, scoreW = dateX - scoreX;
    const float dateW = right - dateX;
    drawLabel(board.title.empty() ? board.leaderboardId : board.title, {card.x, y - kRow, card.width, kRow}, 24,
              kPageSoftInk, true);
    y -= kRow;
    drawLabel("Rank", {rankX, y - kRow, rankW, kRow}, 20, kPageSoftInk);
    if (named) drawLabel("Player", {nameX, y - kRow, nameW, kRow}, 20, kPageSoftInk);
    drawLabel("Score", {scoreX, y - kRow, scoreW, kRow}, 20, kPageSoftInk);
    drawLabel("Date", {dateX, y - kRow, dateW, kRow}, 20, kPageSoftInk);
    y -= kRow;
    if (board.topScores.empty()) {
        drawLabel("No scores yet", {card.x, y - kRow, card.width, kRow}, 24, kPageInk);
        y -= kRow;
    }
    // The rank shown is the entry's place in the list, so topScores has to arrive best first.
    // `rows` is the caller's count and moves with i.
    for (std::size_t i = 0; i < board.topScores.size() && rows < ServiceScreens::kRowsShown; ++i, ++rows) {
        const ScoreEntry& e = board.topScores[i];
        drawLabel(std::to_string(i + 1), {rankX, y - kRow, rankW, kRow}, 24, kPageInk, true);
        if (named) drawLabel(e.name, {nameX, y - kRow, nameW, kRow}, 22, kPageInk);
        drawLabel(std::to_string(e.score), {scoreX, y - kRow, scoreW, kRow}, 24, kPageInk);
        drawLabel(dateOf(e.reportedAt), {dateX, y - kRow, dateW, kRow}, 22, kPageInk);
        y -= kRow;
    }
    if (board.player)
        drawLabel("You: rank " + std::to_string(board.player->rank) + ", best " + std::to_string(board.player->best),
                  {card.x, card.y + 6, card.width, 30}, 22, kPageGold, true);
    return y;
}

void ServicePageDrawing::drawAchievements(const ServiceScreens& screens) {
    const AchievementsScreen& page = *screens.games()->achievementsScreen();
    ScreenBox card = drawPageBoard(screens, ServiceScreens::Page::Achievements, "Achievements");
    Color ink = kPageInk, soft = kPageSoftInk, gold = kPageGold;
    float top = card.y + card.height;

    // The state column starts at 62% and both columns keep 40 from the card's edges. On a card 760
    // wide, the names get 431.2 and the states 248.8.
    float nameX = card.x + 40, stateX = card.x + card.width * 0.62f;
    float nameW = stateX - nameX, stateW = card.x + card.width - 40 - stateX;
    float y = top - 130;
    constexpr float kRow = 40;
    if (!page.notice.empty() || page.achievements.empty())
        drawLabel(page.notice.empty() ? "No achievements yet" : page.notice, {card.x, y - kRow, card.width, kRow}, 26,
                  soft);
    int rows = 0;
    for (const auto& a : page.achievements) {
        // The count is compared before it is raised, so ten rows are drawn and the eleventh ends
        // the loop.
        if (rows++ >= ServiceScreens::kRowsShown) break;
        drawLabel(a.title.empty() ? a.achievementId : a.title, {nameX, y - kRow, nameW, kRow}, 24, ink);
        // The fraction is cut off, not rounded, so 99.9 reads "99 %". "Unlocked" depends on the
        // flag alone, whatever the percentage.
        std::string state = a.unlocked ? "Unlocked" : std::to_string(static_cast<int>(a.percent)) + " %";
        drawLabel(state, {stateX, y - kRow, stateW, kRow}, 24, a.unlocked ? gold : soft, a.unlocked);
        y -= kRow;
    }
}

}  // namespace dustup
