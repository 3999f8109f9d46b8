#include "foundation/NativeCallbacks.h"

#include "foundation/Deliveries.h"
#include "foundation/GameState.h"

extern "C" {

// What a result delivers is booked before its flag is raised: the frame that pays finds it booked.
void Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted(engine::JNIEnv*, engine::jobject) {
    deliveries::Delivered(deliveries::Channel::Store);
    IS_ITEM_PURCHASED = true;
}

void Java_com_brontaplex_adlibrary_ZEPADS_rewardCompleted(engine::JNIEnv*, engine::jobject) {
    deliveries::Delivered(deliveries::Channel::Video);
    IS_REWARD_COMPLTED = true;
}

void Java_com_brontaplex_adlibrary_ZEPADS_rewardClosed(engine::JNIEnv*, engine::jobject) {
    const bool completed = IS_REWARD_COMPLTED.load();
    IS_REWARD_CLOSED = true;
    if (!completed) {
        deliveries::Forget(deliveries::Channel::Video);
        IS_REWARD_COMPLTED = false;
        IS_REWARD_CLOSED = false;
    }
}
}
