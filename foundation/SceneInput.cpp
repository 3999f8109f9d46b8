/*
 * Sets up the input of a full-screen layer by registering a keyboard listener and a swallowing
 * touch listener with the director's dispatcher, both tied to the owner node.
 */
#include "foundation/SceneInput.h"

#include "engine/core/Director.h"
#include "engine/core/EventListener.h"

using namespace engine;

void InstallSceneInput(Node* owner, std::function<bool(Touch&)> began,
                       std::function<void(int key)> released) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = std::move(released);
    events->addListener(keys, owner);

    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // The claim is the handler's return value, so an empty `began` still needs a handler that
    // answers true.
    if (began)
        touches->onTouchBegan = std::move(began);
    else
        touches->onTouchBegan = [](Touch&) { return true; };
    events->addListener(touches, owner);
}
