/*
 * Tells the player that the current level has no job: the panel and its single tap route are built
 * once, and each Show rewrites the title from LEVEL before opening.
 */
#include "screens/PopupNoJob.h"

#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"

using namespace engine;

namespace popup {

void NoJobPopup::Build() {
    MakePanel("Level_NoJob.png");
    title = MakeLabel(panel, "Level", Vec2(250, 360), 44, Color3B::white(), 1);
    Label* text =
        MakeLabel(panel, "No Job Availiable. Watch out for Extra Shift!", Vec2(250, 190), 38, kTextBrown, 1);
    text->setDimensions(500, 0);
    text->setHorizontalAlignment(TextHAlignment::Center);
    ok = Gen.GetSprite(panel, 0.0f, "CMN_QT_Popok.png", Vec2(250, 60), 1);
    Route(NoJobRoute).Add().On({ok}, [this] {
        Press(ok, PressSound::Click, true, [this] { CloseAndUnlock(); });
    });
}

void NoJobPopup::Show() {
    // Replaces the placeholder title from Build; with LEVEL at 7 it reads "LEVEL : 7".
    title->setString(Format("LEVEL : %d", LEVEL));
    layer.popupOpen = true;
    Opening opening;
    // OK is built at scale 0, so it is listed here to grow in.
    opening.popIn = {ok};
    Open(std::move(opening));
}

} // namespace popup
