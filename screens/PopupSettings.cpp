/*
 * Shows the settings popup with its audio switches, link buttons and version text. Link taps go
 * through AddLink, which keeps the popup open behind whatever the link brings up; the close button
 * shuts it and releases the layer's popupOpen flag, which Show sets.
 */
#include "screens/PopupSettings.h"

#include "screens/Links.h"
#include "screens/PopupCommon.h"
#include "screens/PopupManager.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/ZEPADS.h"

using namespace engine;

namespace popup {

void SettingsPopup::AddLink(taps::Group& buttons, Node* button, std::function<void()> open) {
    buttons.On({button}, [this, button, open] {
        Press(button, PressSound::Click, true, [this, open] {
            // Press has set the tag to Busy; it goes back to Open before the link is followed, so
            // the popup is usable when the player returns.
            panel->setTag(PopupTagState::Open);
            open();
        });
    });
}

void SettingsPopup::Build() {
    MakePanel("CMN_SettingPop.png");
    taps::Group& buttons = Route(SettingsRoute).Add();
    toggles = MakeToggles(panel, Vec2(290, 420), Vec2(150, 420), Vec2(290, 325), Vec2(150, 325));
    more = Gen.GetSprite(panel, 1.0f, "CMN_SettingMore.png", Vec2(290, 215), 1);
    AddLink(buttons, more, [] { ZEPADS::ShowMoreGames(); });
    rate = Gen.GetSprite(panel, 1.0f, "CMN_SettingRate.png", Vec2(290, 115), 1);
    AddLink(buttons, rate, [] { Platform::getInstance().openURL(Links::StorePage); });
    privacy = MakeLabel(panel, "Privacy Policy", Vec2(102, 40), 26, kTextBrown, 1);
    AddLink(buttons, privacy, [] { Platform::getInstance().openURL(Links::PrivacyPolicy); });
    version =
        MakeLabel(panel, "Version " + Platform::getInstance().appVersion(), Vec2(492, 40), 26, kTextBrown, 1);
    close = MakeCloseButton(Vec2(577, 538));
    buttons.On({close}, [this] { Press(close, PressSound::Close, true, [this] { CloseAndUnlock(); }); });
    // The switches are tested after the buttons.
    AddToggleTaps(buttons, toggles);
}

void SettingsPopup::Show() {
    // The images are refreshed at each opening, since the pause popup has switches of its own.
    ShowToggleImages(toggles);
    layer.popupOpen = true;
    Opening opening;
    // Only the close button is built at scale 0; the other nodes grow with the panel.
    opening.popIn = {close};
    Open(std::move(opening));
}

} // namespace popup
