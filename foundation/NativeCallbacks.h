#pragma once

#include "engine/services/Jni.h"

// The native functions the host's Java side calls. They carry no payload and ignore their
// parameters; each stores one-byte flags of the game state, and a result that delivers books what
// the waiting screen expects as pending first (see Deliveries.h), so they are safe to call from
// any thread. The screen that waits polls the flags every frame, pays and clears them.
extern "C" {

// A store purchase completed: IS_ITEM_PURCHASED = 1.
void Java_org_hearthgl_cpp_PurchaseManager_PurchaseCompleted(engine::JNIEnv* env, engine::jobject thiz);

// A rewarded video was watched to the end: IS_REWARD_COMPLTED = 1.
void Java_com_brontaplex_adlibrary_ZEPADS_rewardCompleted(engine::JNIEnv* env, engine::jobject thiz);

// A rewarded video was closed: IS_REWARD_CLOSED = 1, but when it had not been watched to the end
// both reward flags go back to 0, so nothing is paid.
void Java_com_brontaplex_adlibrary_ZEPADS_rewardClosed(engine::JNIEnv* env, engine::jobject thiz);
}
