#pragma once

#include <memory>

namespace engine {

// The one process-wide instance of a service class, made on first use and kept until exit; reset
// puts a fresh one in its place (tests start each case from a clean service). The service passes
// the maker (a callable returning a new T*), so its constructor may stay private.
template <class T> class ServiceInstance {
public:
    template <class Make> static T& get(Make make) {
        std::unique_ptr<T>& instance = slot();
        if (!instance) instance.reset(make());
        return *instance;
    }

    template <class Make> static void reset(Make make) { slot().reset(make()); }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

} // namespace engine
