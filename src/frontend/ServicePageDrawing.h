#pragma once
// The services' pages over everything (their layout is ServiceScreens'): the advertisement the
// local ads service plays, and the game services' leaderboards and achievements pages; and the
// prompt to turn a phone held upright sideways, over the paused game.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/Painter.h"
#include "frontend/ServiceScreens.h"
#include "platform/services/GameServices.h"

namespace dustup {

class ServicePageDrawing {
public:
    explicit ServicePageDrawing(Painter& painter) : painter_(painter) {}
    ~ServicePageDrawing();
    ServicePageDrawing(const ServicePageDrawing&) = delete;
    ServicePageDrawing& operator=(const ServicePageDrawing&) = delete;

    // The page that shows, if any.
    void draw(const ServiceScreens& screens);
    // "Turn your phone sideways to play." on the game's board, over the game dimmed.
    void drawTurnPrompt();
    // Problem lines on a dark band across the top of the screen, the first few of them.
    void drawProblems(const std::vector<std::string>& lines);
    // One line on a dark band along the bottom of the screen.
    void drawNote(const std::string& line);
    // Lines on a dark column down the right side, from the top, `chosen` lit (and the lines
    // before it passed over when it would fall below the column).
    void drawFieldList(const std::vector<std::string>& lines, int chosen);
    // Frees the labels not drawn since the last call.
    void endFrame() { dropUndrawnTexts(labels_); }

private:
    SDL_FRect wholeWindow() const;
    SDL_FRect boxRect(const ScreenBox& box) const;
    // A line of text centred in `box` (screen pixels), at a font size in reference pixels.
    // `alignX` places it across the box: 0 at the left, 0.5 in the middle.
    void drawLabel(const std::string& text, const ScreenBox& box, float fontSize, Color c, bool bold = false,
                   float alignX = 0.5f);
    // The page's one control, outlined while the keyboard or the controller has its focus.
    void drawControl(const ScreenBox& box, const char* label, bool focused);
    // A phone's outline, its screen lit or dark.
    void drawPhone(const ScreenBox& body, bool lit);
    void drawPagePanel(const ScreenBox& card);
    // A services page's board, its title and its Close control; the board's card.
    ScreenBox drawPageBoard(const ServiceScreens& screens, ServiceScreens::Page page, const char* title);
    void drawAdvertisement(const ServiceScreens& screens);
    void drawLeaderboards(const ServiceScreens& screens);
    float drawBoard(const LeaderboardScreen::Board& board, const ScreenBox& card, float y, int& rows);
    void drawAchievements(const ServiceScreens& screens);

    Painter& painter_;
    std::map<std::tuple<std::string, int, bool>, TextTexture> labels_;
};

}  // namespace dustup
