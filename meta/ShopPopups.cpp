/*
 * Plays two popups as chains of actions on nodes that are built once and reused, with scale 0 as
 * the hidden state. Build has to run before ShowNotEnough or ShowInfo, since both use its nodes
 * without a check. The not-enough popup waits for a tap, and its tag decides whether one counts;
 * the info popup runs to its end alone. The cross and the end of the info popup give the shop back
 * through screen.cardsEnabled and the runner's Idle tag.
 */
#include "meta/ShopPopups.h"

#include "engine/core/Action.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "foundation/GameState.h"
#include "foundation/GeneratorClass2.h"
#include "foundation/Press.h"
#include "foundation/SceneDirectory.h"
#include "foundation/Sfx.h"
#include "meta/MetaCommon.h"
#include "meta/Purchase.h"
#include "meta/ShopTables.h"

using namespace engine;
using meta::Format;

void ShopPopups::BuildDim() {
    dim = Gen.GetSprite(&screen, 1.0f, "BlackBg.png", Vec2(512.0f, 384.0f));
    dim->setOpacity(0);
}

void ShopPopups::Build(float popupScale) {
    // ShowNotEnough grows its panel to this scale and ShowInfo to 0.2 more: 1.1 gives 1.1 and 1.3.
    scale = popupScale;
    if (dim == nullptr) {
        dim = Gen.GetSprite(&screen, 1.0f, "BlackBg.png", Vec2(512.0f, 384.0f));
        dim->setOpacity(0);
    }

    notEnoughPanel = Gen.GetSprite(&screen, 0.0f, "Level_NoJob.png", Vec2(512.0f, 384.0f), 5);
    // Tag 0 means closed, 1 open for taps, 2 already pressed. The group's condition passes only 1,
    // so a tap while the panel grows, or a second one while it closes, runs no handler.
    notEnoughPanel->setTag(0);
    notEnoughOk = Gen.GetSprite(notEnoughPanel, 1.0f, "CMN_QT_Popok.png", Vec2(230.0f, 60.0f), 1);
    taps::Group& notEnough =
        screen.touches.Slot(Purchase::ShopRoute).Slot(Purchase::NotEnoughGroup).Ending().When([this] {
            return notEnoughPanel->getTag() == 1;
        });
    notEnough.On({notEnoughOk}, [this] {
        sfx::Play("BtnClick.mp3");
        notEnoughPanel->setTag(2);
        press::PressPulse(notEnoughOk, [this] { OpenDiamondShop(); });
    });
    Gen.createLabel(notEnoughPanel, "Oopsss!", meta::kFont, Vec2(250.0f, 360.0f), 44.0f, Color3B::white(), 1);
    Label* message =
        Gen.createLabel(notEnoughPanel, "Not Enough Diamonds! \n\nDo You Want To Purchase Diamonds ?",
                        meta::kFont, Vec2(250.0f, 210.0f), 34.0f, meta::kTextBrown, 1);
    message->setAlignment(TextHAlignment::Center);
    message->setWidth(500.0f);
    notEnoughClose = Gen.GetSprite(notEnoughPanel, 0.0f, "CMN_PopClose.png", Vec2(487.0f, 353.0f), 2);
    notEnough.On({notEnoughClose}, [this] {
        notEnoughPanel->setTag(2);
        press::PressPulse(notEnoughClose, [this] { CloseNotEnough(); });
    });

    infoPopup = Gen.GetSprite(&screen, 0.0f, "Purchase_BoosterI1.png", Vec2(512.0f, 384.0f), 5);
    infoLabel = Gen.createLabel(infoPopup, "", meta::kFont, Vec2(Gen.GetCenter(infoPopup).x, 70.0f), 28.0f,
                                meta::kTextBrown, 1);
    infoLabel->setAlignment(TextHAlignment::Center);
    infoLabel->setWidth(250.0f);
}

void ShopPopups::OpenDiamondShop() {
    // This shop stays dimmed below the new one: only its close button and the back key work when
    // the player comes back.
    notEnoughPanel->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this] {
                             notEnoughPanel->setTag(0);
                             PSCENENO = 1;
                             // Set before the push, because a new shop reads PURCHASE_TYPE to
                             // choose its first tab.
                             PURCHASE_TYPE = shop::kDiamondTab;
                             scenes::Push(SceneId::Shop);
                         })));
}

void ShopPopups::CloseNotEnough() {
    // The dim waits 0.2 s and fades for 0.1 s, so it is gone at 0.3 s, just as the panel reaches
    // scale 0 and the cards come back.
    dim->runAction(Sequence::create(DelayTime::create(0.2f), FadeTo::create(0.1f, 0)));
    notEnoughPanel->runAction(
        Sequence::create(EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this] {
                             notEnoughPanel->setTag(0);
                             screen.cardsEnabled = true;
                             screen.actionRunner->setTag(Purchase::ShopState::Idle);
                         })));
}

void ShopPopups::ShowNotEnough() {
    // Ends what is left of an earlier opening or closing, whose callbacks could otherwise still
    // change the tag during this one. The tag becomes 1 only after 0.3 s of growth and 0.25 s for
    // the cross.
    notEnoughPanel->stopAllActions();
    notEnoughPanel->setPosition(Vec2(512.0f, 384.0f));
    notEnoughPanel->setScale(0.0f);
    notEnoughClose->setScale(0.0f);
    dim->stopAllActions();
    dim->runAction(FadeTo::create(0.1f, 255));
    notEnoughPanel->runAction(
        Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                         EaseBackOut::create(ScaleTo::create(0.3f, scale)), CallFunc::create([this] {
                             notEnoughClose->runAction(EaseBackOut::create(ScaleTo::create(0.25f, 1.0f)));
                         }),
                         DelayTime::create(0.25f), CallFunc::create([this] { notEnoughPanel->setTag(1); })));
}

void ShopPopups::ShowInfo(int card) {
    dim->stopAllActions();
    dim->runAction(FadeTo::create(0.3f, 255));
    // The cards stay off for the whole chain below, 0.3 + 1.0 + 0.3 = 1.6 s; its last callback is
    // what turns them on again, so the chain must run to its end.
    screen.cardsEnabled = false;
    screen.actionRunner->setTag(Purchase::ShopState::Busy);
    infoPopup->setTexture(Format("Purchase_BoosterI%d.png", card));
    infoLabel->setString(Purchase::getBoostInfoString(card));
    infoPopup->stopAllActions();
    infoPopup->runAction(
        Sequence::create(CallFunc::create([] { sfx::Play("PopupOpen.mp3"); }),
                         EaseBackOut::create(ScaleTo::create(0.3f, scale + 0.2f)), DelayTime::create(1.0f),
                         EaseBackIn::create(ScaleTo::create(0.3f, 0.0f)), CallFunc::create([this] {
                             dim->runAction(FadeTo::create(0.1f, 0));
                             screen.cardsEnabled = true;
                             screen.actionRunner->setTag(Purchase::ShopState::Idle);
                         })));
}
