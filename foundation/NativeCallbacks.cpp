/*
 * Turns calls from the Java side into flag stores; rewardClosed reads the flag that
 * rewardCompleted sets, so a completion must arrive before the close to leave both flags set.
 */
#include "foundation/NativeCallbacks.h"

#include "foundation/GameState.h"

extern "C" {

void Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted(engine::JNIEnv*, engine::jobject) {
    IS_ITEM_PURCHASED = true;
}

void Java_com_brontaplex_adlibrary_ZEPADS_rewardCompleted(engine::JNIEnv*, engine::jobject) {
    IS_REWARD_COMPLTED = true;
}

void Java_com_brontaplex_adlibrary_ZEPADS_rewardClosed(engine::JNIEnv*, engine::jobject) {
    const bool completed = IS_REWARD_COMPLTED.load();
    IS_REWARD_CLOSED = true;
    if (!completed) {
        IS_REWARD_COMPLTED = false;
        IS_REWARD_CLOSED = false;
    }
}
}
