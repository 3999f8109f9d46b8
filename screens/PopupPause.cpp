// The pause popup (sound and music switches, the start boosters once more, spent when play
// continues) and the quit confirmation (a life at once, back to the level map).
#include "screens/PopupManager.h"

#include "screens/PopupBoosters.h"
#include "screens/PopupCommon.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "foundation/Storage.h"
#include "foundation/ZEPADS.h"

using namespace engine;
using namespace popup;

// ---- Sound and music switches (pause and settings popups) ---------------------------------------------

PopupManager::AudioToggles PopupManager::MakeToggles(Sprite* panel, Vec2 soundBack, Vec2 soundIcon,
                                                     Vec2 musicBack, Vec2 musicIcon) {
    // The sprites are built in their "on" look whatever the settings say; ShowPause calls
    // ShowToggleImages before opening, which puts the right images on.
    AudioToggles toggles;
    toggles.soundBack = Gen.GetSprite(panel, 1.0f, "CMN_SetOn.png", soundBack, 1);
    toggles.soundIcon = Gen.GetSprite(panel, 1.0f, "CMN_SoundOn.png", soundIcon, 2);
    toggles.musicBack = Gen.GetSprite(panel, 1.0f, "CMN_SetOn.png", musicBack, 1);
    toggles.musicIcon = Gen.GetSprite(panel, 1.0f, "CMN_MusicOn.png", musicIcon, 2);
    return toggles;
}

// Reads the global SOUND and MUSIC values, so the pause and settings switches agree once each is
// refreshed. A value other than 1 is drawn as off.
void PopupManager::ShowToggleImages(const AudioToggles& toggles) {
    toggles.soundBack->setTexture(SOUND == 1 ? "CMN_SetOn.png" : "CMN_SetOff.png");
    toggles.soundIcon->setTexture(SOUND == 1 ? "CMN_SoundOn.png" : "CMN_SoundOff.png");
    toggles.musicBack->setTexture(MUSIC == 1 ? "CMN_SetOn.png" : "CMN_SetOff.png");
    toggles.musicIcon->setTexture(MUSIC == 1 ? "CMN_MusicOn.png" : "CMN_MusicOff.png");
}

// The handlers copy the struct of sprite pointers, because they run long after the caller's
// reference may have gone. Back and icon of a switch share one handler, so a tap on either one
// flips it.
void PopupManager::AddToggleTaps(taps::Group& group, const AudioToggles& toggles) {
    // The switches change at once, with no pulse and no change of the popup's tag; neither is saved.
    group.On({toggles.soundIcon, toggles.soundBack}, [toggles] {
        sfx::Play("SoundBtnEffect.mp3");
        SOUND = SOUND == 1 ? 0 : 1;
        ShowToggleImages(toggles);
    });
    group.On({toggles.musicIcon, toggles.musicBack}, [toggles] {
        sfx::Play("SoundBtnEffect.mp3");
        if (MUSIC == 1) {
            MUSIC = 0;
            // Turning music off stops all audio, not one track; turning it on starts the music
            // afresh.
            AudioEngine::getInstance().stopAll();
        } else {
            MUSIC = 1;
            StartMusic();
        }
        ShowToggleImages(toggles);
    });
}

// ---- Building -----------------------------------------------------------------------------------------

void PopupManager::BuildPausePopup() {
    pausePopup = MakePanel("CMN_PS_Popup.png");
    taps::Route& route = PanelRoute(PauseRoute, pausePopup);
    taps::Group& buttons = route.Slot(PauseButtons);
    pauseNodes.exit = Gen.GetSprite(pausePopup, 1.0f, "CMN_PS_Exit.png", Vec2(120, 52), 1);
    pauseNodes.continueButton = Gen.GetSprite(pausePopup, 1.0f, "CMN_PS_Cont.png", Vec2(340, 52), 1);
    // Continue is tested before Exit.
    buttons
        .On({pauseNodes.continueButton},
            [this] {
                // Resuming is the end step of Close, so IS_PAUSE stays set until the panel has
                // scaled away.
                Press(pausePopup, pauseNodes.continueButton, PressSound::Click, true,
                      [this] { Close(pausePopup, [this] { ResumeAfterPause(); }); });
            })
        .Live();
    buttons
        .On({pauseNodes.exit},
            [this] {
                // HandOver leaves the dimmer up, and the quit popup relies on that since it opens
                // without fading one in. IS_PAUSE also stays set, so the kitchen remains paused
                // behind the question.
                Press(pausePopup, pauseNodes.exit, PressSound::Click, true, [this] {
                    HandOver(pausePopup);
                    ShowQuitPopup();
                });
            })
        .Live();
    pauseNodes.toggles =
        MakeToggles(pausePopup, Vec2(230, 360), Vec2(90, 360), Vec2(230, 265), Vec2(90, 265));
    AddToggleTaps(buttons, pauseNodes.toggles);

    // The slots are tested on every touch, after the buttons.
    taps::Group& slots = route.Slot(PauseSlots).When([this] { return !pauseBoosterTapBusy; });
    const Vec2 slotsAt[3] = {{110, 155}, {230, 155}, {350, 155}};
    for (int i = 0; i < 3; ++i) {
        // A tap counts only at opacity 255, so a slot that RefreshPauseSlots sets to 254 stops
        // reacting without being removed from the group.
        pauseSlots[i] = MakeSlot(pausePopup, slotsAt[i], 0.8f);
        slots.On({pauseSlots[i].icon}, [this, i] { TapPauseSlot(i); }).Live();
    }
    pauseNodes.tooltip = MakeTooltip(pausePopup, pauseNodes.tooltipLabel);
}

void PopupManager::BuildQuitPopup() {
    quitPopup = MakePanel("CMN_QT_Popup.png");
    taps::Group& buttons = PanelRoute(QuitRoute, quitPopup).Add();
    // Built at scale 0: it becomes visible through the pop-in list of ShowQuitPopup.
    quitNodes.ok = Gen.GetSprite(quitPopup, 0.0f, "CMN_QT_Popok.png", Vec2(230, 60), 1);
    // This tap does not go through Press, so ConfirmQuit sets the Busy tag and runs the pulse
    // itself.
    buttons.On({quitNodes.ok}, [this] { ConfirmQuit(); });
    quitNodes.close = MakeCloseButton(quitPopup, Vec2(450, 395));
    buttons.On({quitNodes.close}, [this] {
        Press(quitPopup, quitNodes.close, PressSound::Close, true, [this] {
            HandOver(quitPopup);
            ShowPause();
        });
    });
    quitNodes.heart = Gen.GetSprite(quitPopup, 1.0f, "CMN_QT_H1.png", Vec2(230, 225), 1);
    // The anchor is the bottom centre. ConfirmQuit gives the two halves the same anchor and
    // position, so they cover the heart exactly and tilt apart from its tip.
    quitNodes.heart->setAnchorPoint(Vec2(0.5f, 0.0f));
}

// ---- Pause --------------------------------------------------------------------------------------------

void PopupManager::RefreshPauseSlots() {
    // Locked slots are skipped below and keep the look this reset gives them.
    ResetSlotLabels(pauseSlots);
    for (int i = 0; i < 3; ++i) {
        if (!SlotUnlocked(i)) continue;
        BoosterSlot& slot = pauseSlots[i];
        const BoosterSlotRule& rule = SlotRule(i);
        slot.icon->setTexture(rule.unlockedImage);
        slot.panel->setVisible(true);
        // Tag 1 is what TapPauseSlot reads as unlocked.
        slot.panel->setTag(1);
        if (*rule.chosen) {
            // Already active in this level: shown chosen, and it cannot be changed here.
            slot.count->setVisible(false);
            slot.panel->setTexture(kChosenPanel);
            slot.icon->setOpacity(OpacityState::Used);
        } else {
            slot.count->setVisible(true);
            slot.panel->setTexture(kCountPanel);
            ShowSlotCount(slot, SlotCount(i));
        }
    }
}

void PopupManager::ShowPause() {
    ShowToggleImages(pauseNodes.toggles);
    RefreshPauseSlots();
    IS_PAUSE = true;
    Opening opening;
    opening.hasMiddleStep = false;
    Open(pausePopup, std::move(opening));
}

void PopupManager::TapPauseSlot(int index) {
    BoosterSlot& slot = pauseSlots[index];
    const BoosterSlotRule& rule = SlotRule(index);
    sfx::Play("BtnClick.mp3");
    pauseBoosterTapBusy = true;
    const bool unlocked = slot.panel->getTag() == 1;
    // Choosing spends nothing yet, so the count does not drop. With 1 owned, the first tap chooses
    // the booster and the second still finds 1 and undoes the choice instead of opening the shop.
    if (unlocked && SlotCount(index) == 0) {
        // The kitchen stays paused under the shop; the slots refresh when it pops.
        press::PressPulse(slot.icon, [this] {
            // Released before the shop is pushed; otherwise the slots would still be blocked when
            // the player comes back.
            pauseBoosterTapBusy = false;
            PushShop(3);
        });
        return;
    }
    sfx::Play("LockTap.mp3");
    press::PressPulse(slot.icon, [this] { pauseBoosterTapBusy = false; });
    if (!unlocked) {
        pauseNodes.tooltipLabel->setString(rule.lockedText);
        ShowTooltip(pauseNodes.tooltip, slot.back->getPosition() + Vec2(0, 60), 0.3f);
        return;
    }
    // Chosen now, spent only when play continues.
    if (slot.count->isVisible()) {
        // The visibility of the count doubles as the switch state: visible means not chosen. The
        // icon keeps its opacity here, so another tap can take the choice back.
        slot.count->setVisible(false);
        slot.panel->setTexture(kChosenPanel);
        *rule.chosen = true;
        pauseBoosterState[index] = PauseBoosterState::Chosen;
    } else {
        slot.count->setVisible(true);
        slot.panel->setTexture(kCountPanel);
        *rule.chosen = false;
        pauseBoosterState[index] = PauseBoosterState::NotChosen;
    }
}

void PopupManager::ResumeAfterPause() {
    // Runs as the end step of Close, which leaves setting the Closed tag to this method.
    pausePopup->setTag(PopupTagState::Closed);
    IS_PAUSE = false;
    // The boosters spent and the achievement counts are booked together.
    Storage::Batch batch;
    for (int i = 0; i < 3; ++i) {
        const BoosterSlotRule& rule = SlotRule(i);
        // Both tests are needed. A booster active since the level start has its chosen flag set
        // but state 0, so it is skipped. One chosen in this pause has state 1, is spent and moves
        // to 2, so resuming from a later pause does not spend it again.
        if (!*rule.chosen || pauseBoosterState[i] != PauseBoosterState::Chosen) continue;
        pauseBoosterState[i] = PauseBoosterState::Spent;
        rule.spend();
        // The first kitchen's achievement row 2 counts boosters used.
        if (TRUCKNO == 1) Storage::AddTotalAchivement(2);
    }
}

// ---- Quit ---------------------------------------------------------------------------------------------

void PopupManager::ShowQuitPopup() {
    // Opens over the pause popup's dimmer.
    quitNodes.heart->setVisible(true);
    Opening opening;
    opening.fadeDimmer = false;
    // Both buttons grow from scale 0 in the middle step, so the popup takes taps only 0.25 s after
    // that step begins.
    opening.popIn = {quitNodes.ok, quitNodes.close};
    Open(quitPopup, std::move(opening));
}

void PopupManager::ConfirmQuit() {
    // Set at once, so a second tap during the pulse cannot take another life. The tag is not
    // reopened, as the scene is replaced afterwards.
    quitPopup->setTag(PopupTagState::Busy);
    // The life is taken before the animation, not in the callback that leaves: 5 lives become 4 as
    // soon as OK is tapped.
    Storage::SetLife(Storage::GetTotalLife() - 1);

    // The heart breaks in two and a "-1" rises from it.
    quitNodes.heart->setVisible(false);
    const Vec2 heartAt = quitNodes.heart->getPosition();
    const char* halves[2] = {"CMN_QT_H2.png", "CMN_QT_H3.png"};
    const float turns[2] = {-10.0f, 10.0f};
    for (int i = 0; i < 2; ++i) {
        Sprite* half = Gen.GetSprite(quitPopup, 1.0f, halves[i], heartAt, 2);
        half->setAnchorPoint(Vec2(0.5f, 0.0f));
        half->runAction(RotateBy::create(0.15f, turns[i]));
    }
    sfx::Play("lifelose.mp3");
    Label* minusOne = MakeLabel(quitPopup, "-1", heartAt + Vec2(0, 50), 38, Color3B::white(), 3);
    minusOne->enableOutline(Color4B(0, 0, 0, 200), 3);
    // The label rises for 0.3 s, while its fade starts at 0.25 s and lasts 0.1 s. The longer
    // branch decides, so it is removed after 0.35 s.
    minusOne->runAction(
        Sequence::create(Spawn::create(MoveBy::create(0.3f, Vec2(0, 30)),
                                       Sequence::create(DelayTime::create(0.25f), FadeTo::create(0.1f, 0))),
                         RemoveSelf::create()));

    press::PressPulse(quitNodes.ok, [] {
        // Leaving waits for the pulse to end. IS_PAUSE is global and outlives this scene, so it is
        // cleared here or the next kitchen could find it still set.
        AudioEngine::getInstance().stopAll();
        StartMusic();
        ZEPADS::ShowInterstitialAd();
        IS_PAUSE = false;
        scenes::Replace(SceneId::LevelMap, 0.5f);
    });
}
