/*
 * Delivers named notifications to registered callbacks in registration order. Registrations are
 * shared objects: the center's list holds them, and a running post() holds its own snapshot.
 * Removal therefore goes through deactivate(), which clears the flag that a running post() checks
 * before each call.
 */
#include "engine/platform/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::reset() {
    NotificationCenter& center = shared();
    while (!center.registrations_.empty()) center.deactivate(center.registrations_.size() - 1);
}

void NotificationCenter::deactivate(size_t index) {
    // A post in progress may still hold the registration; the flag tells it to skip it.
    registrations_[index]->active = false;
    registrations_.erase(registrations_.begin() + static_cast<std::ptrdiff_t>(index));
}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Callback callback) {
    // Replacing is a removal plus an append, so the observer moves to the end of the order. A post
    // already running skips the old callback and does not call the new one.
    removeObserver(observer, name);
    registrations_.push_back(
        std::make_shared<Registration>(Registration{observer, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    // Runs from the back, because erasing an entry shifts only those after it, which have already
    // been visited.
    for (size_t i = registrations_.size(); i-- > 0;)
        if (registrations_[i]->observer == observer && registrations_[i]->name == name)
            deactivate(i);
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (size_t i = registrations_.size(); i-- > 0;)
        if (registrations_[i]->observer == observer) deactivate(i);
}

void NotificationCenter::post(const std::string& name, void* object) {
    // Callbacks may change registrations_, which would invalidate its iterators, so the matches
    // are collected before the first call.
    std::vector<std::shared_ptr<Registration>> targets;
    for (const auto& registration : registrations_)
        if (registration->name == name) targets.push_back(registration);
    for (const auto& registration : targets)
        // The registration (and so its callback) stays alive through the call even if the
        // callback removes itself.
        if (registration->active) registration->callback(object);
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(registrations_.begin(), registrations_.end(),
                      [&](const auto& registration) { return registration->name == name; }));
}

}  // namespace engine
