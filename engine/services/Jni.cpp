/*
 * Makes Java strings and classes as objects owned by the environment and hands out raw pointers,
 * which stay valid until DeleteLocalRef or the environment's end.
 */
#include "engine/services/Jni.h"

#include <algorithm>

namespace engine {

jstring JNIEnv::NewStringUTF(const char* utf8) {
    return adopt(std::make_unique<JavaString>(utf8 ? utf8 : ""));
}

const char* JNIEnv::GetStringUTFChars(jstring str, jboolean* isCopy) {
    // The result points into the string object itself, so ReleaseStringUTFChars has nothing to
    // free.
    if (isCopy) *isCopy = JNI_FALSE;
    return str ? str->utf8().c_str() : "";
}

void JNIEnv::ReleaseStringUTFChars(jstring, const char*) {}

jsize JNIEnv::GetStringUTFLength(jstring str) {
    return str ? static_cast<jsize>(str->utf8().size()) : 0;
}

jclass JNIEnv::FindClass(const char* path) {
    return adopt(std::make_unique<JavaClass>(path ? path : ""));
}

void JNIEnv::DeleteLocalRef(jobject ref) {
    if (!ref) return;
    // Compares addresses without dereferencing, so a pointer that is not in the list is ignored.
    auto it = std::find_if(locals_.begin(), locals_.end(), [ref](const auto& p) { return p.get() == ref; });
    if (it != locals_.end()) locals_.erase(it);
}

} // namespace engine
