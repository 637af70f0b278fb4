#include "engine/core/Ref.h"

namespace engine {

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    // Never destroyed: scenes still alive at exit must find it there.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain() {
    // A release may destroy an object whose destructor autoreleases others: keep draining until
    // nothing is left.
    while (!pending_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(pending_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
