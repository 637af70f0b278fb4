#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Intrusive reference counting. A new object starts with one reference owned by whoever made it;
// `create()` factories hand that reference to the autorelease pool, which releases it when the
// current frame ends. Keep an object beyond the frame by retaining it (or by adding it to a
// parent, which retains its children).
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release() {
        if (--referenceCount_ == 0) delete this;
    }
    // Schedules one release at the end of the frame; returns this.
    Ref* autorelease();
    int referenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    int referenceCount_ = 1;
};

// The objects waiting for their end-of-frame release. The director drains it after each frame;
// tests and hosts that run no director drain it themselves.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* object) { pending_.push_back(object); }
    void drain();
    size_t size() const { return pending_.size(); }

private:
    std::vector<Ref*> pending_;
};

// Allocates a T, runs its `init(args...)` and hands it to the autorelease pool; null when init
// fails. The shape of every `create` in the engine.
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

// Owning handle for engine internals: retains on copy, releases on destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit by design
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    void reset() {
        if (object_) std::exchange(object_, nullptr)->release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const = default;

private:
    T* object_ = nullptr;
};

}  // namespace engine
