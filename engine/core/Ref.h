#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference count for scene-graph objects.
//
// A new object starts with one reference. Factories (`make<T>`, `Node::create`) hand that
// reference to the autorelease pool, which drops it at the end of the frame: an object nobody
// retained by then (typically: never added to a parent) is freed. Parents retain their children.
//
// Destruction is always deferred: when the count reaches zero the object is queued and deleted
// when the pool drains at the end of the frame (`Director::mainLoop`, `Director::reset`, or an
// explicit `AutoreleasePool::drain()`), never inside the call that dropped the last reference. So a
// node that removes itself from its parent inside its own action or touch callback stays valid until
// the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; at zero the object is queued for deletion at the end of the frame.
    void release();
    // Hands one reference to the pool (dropped at the end of the frame). Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    friend class AutoreleasePool;
    unsigned refs_ = 1;
};

// Process-wide pool of pending releases and pending deletions.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every pooled reference, then deletes every object whose count reached zero
    // (repeating while deletions free further objects, e.g. children of a deleted parent).
    void drain();
    // Number of pooled references plus objects awaiting deletion.
    std::size_t pendingCount() const { return pooled_.size() + dead_.size(); }
    bool contains(const Ref* object) const;

private:
    friend class Ref;
    void bury(Ref* object);
    std::vector<Ref*> pooled_;
    std::vector<Ref*> dead_;
    bool draining_ = false;
};

// Creates a T with the given constructor arguments, owned by the autorelease pool until someone
// retains it (e.g. adding it to a parent).
template <class T, class... Args> T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

// Creates a default-constructed T and calls `object->init(args...)`; returns nullptr (and frees the
// object) when init returns false. This is the usual shape of a game class's static create().
template <class T, class... Args> T* makeInit(Args&&... args) {
    T* object = new T();
    object->autorelease();
    if (!object->init(std::forward<Args>(args)...)) return nullptr;
    return object;
}

} // namespace engine
