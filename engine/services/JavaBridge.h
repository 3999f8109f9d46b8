#pragma once

#include "engine/services/Jni.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {

// One call to a static Java method, as logged.
struct JavaCall {
    std::string classPath;
    std::string method;
    std::string signature;
    std::optional<std::string> argument; // the string passed, if any
    bool found = false;                  // a handler was registered
};

// Stand-in for the host's Java side: static methods are C++ handlers registered by class path,
// method name and JNI signature. Calling a method nobody registered does nothing and gives 0,
// unless a fallback is set: then every method exists and the fallback answers those nobody
// registered (a host whose Java side has them all). Every call, found or not, is logged.
class JavaBridge {
public:
    // Receives the string argument ("" for methods without one); its result is the method's
    // integer result (ignored for void methods).
    using Handler = std::function<jint(const std::string& argument)>;

    static JavaBridge& getInstance();
    // No methods, no calls, a fresh environment.
    static void resetInstance();

    void registerStaticMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, Handler handler);
    void unregisterStaticMethod(const std::string& classPath, const std::string& method,
                                const std::string& signature);
    // Answers every method without a handler of its own (null: none); the calls are logged as found.
    void setFallback(Handler handler) { fallback_ = std::move(handler); }
    // Whether a handler is registered, or a fallback set (a lookup; not logged).
    bool findStaticMethod(const std::string& classPath, const std::string& method,
                          const std::string& signature) const;

    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature);
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, const std::string& argument);
    // With a Java string made by env()->NewStringUTF.
    void callStaticVoidMethod(const std::string& classPath, const std::string& method,
                              const std::string& signature, jstring argument);
    jint callStaticIntMethod(const std::string& classPath, const std::string& method,
                             const std::string& signature);

    const std::vector<JavaCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // The environment to pass to native entry points (and to make Java strings with).
    JNIEnv* env() { return &env_; }

private:
    JavaBridge() = default;
    using Key = std::tuple<std::string, std::string, std::string>;
    jint invoke(const std::string& classPath, const std::string& method, const std::string& signature,
                std::optional<std::string> argument);

    std::map<Key, Handler> methods_;
    Handler fallback_;
    std::vector<JavaCall> calls_;
    JNIEnv env_;
};

} // namespace engine
