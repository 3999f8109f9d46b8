/*
 * Runs C++ handlers in place of static Java methods, found by the exact triple of class path,
 * method name and signature. The call methods differ only in how they prepare the argument and
 * whether they return the result; all go through invoke, which picks a handler, logs the call and
 * then runs it. The handler table, fallback and call log are used without a lock.
 */
#include "engine/services/JavaBridge.h"

#include "engine/services/Log.h"
#include "engine/services/ServiceInstance.h"

#include <memory>

namespace engine {

JavaBridge& JavaBridge::getInstance() {
    return ServiceInstance<JavaBridge>::get([] { return new JavaBridge(); });
}

void JavaBridge::resetInstance() {
    ServiceInstance<JavaBridge>::reset([] { return new JavaBridge(); });
}

void JavaBridge::registerStaticMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, Handler handler) {
    // Registering the same triple again replaces its handler, while overloads that differ in
    // signature keep separate entries.
    methods_.insert_or_assign(Key{classPath, method, signature}, std::move(handler));
}

void JavaBridge::unregisterStaticMethod(const std::string& classPath, const std::string& method,
                                        const std::string& signature) {
    methods_.erase(Key{classPath, method, signature});
}

bool JavaBridge::findStaticMethod(const std::string& classPath, const std::string& method,
                                  const std::string& signature) const {
    auto it = methods_.find(Key{classPath, method, signature});
    // An entry holding an empty handler counts as none, by the same test as in invoke, so both
    // agree on which methods exist.
    return (it != methods_.end() && it->second) || fallback_;
}

jint JavaBridge::invoke(const std::string& classPath, const std::string& method, const std::string& signature,
                        std::optional<std::string> argument) {
    auto it = methods_.find(Key{classPath, method, signature});
    // A copy: the handler may register or unregister methods while it runs.
    Handler handler = it != methods_.end() && it->second ? it->second : fallback_;
    // Logged before the handler runs, so calls made by the handler come later in the log, and one
    // that throws still leaves its entry.
    calls_.push_back(JavaCall{classPath, method, signature, argument, static_cast<bool>(handler)});
    if (!handler) {
        Log::debug("java", "no static method " + classPath + "." + method + signature);
        return 0;
    }
    return handler(argument.value_or(std::string()));
}

void JavaBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature) {
    invoke(classPath, method, signature, std::nullopt);
}

void JavaBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, const std::string& argument) {
    invoke(classPath, method, signature, argument);
}

void JavaBridge::callStaticVoidMethod(const std::string& classPath, const std::string& method,
                                      const std::string& signature, jstring argument) {
    // A null Java string is logged as an empty argument, not as a missing one.
    invoke(classPath, method, signature, argument ? argument->utf8() : std::string());
}

jint JavaBridge::callStaticIntMethod(const std::string& classPath, const std::string& method,
                                     const std::string& signature) {
    return invoke(classPath, method, signature, std::nullopt);
}

} // namespace engine
