#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Named notifications with an optional object pointer. An observer is an identity pointer; it is
// registered at most once per name. Adding or removing observers and posting are all safe from
// inside a callback: a post calls the observers registered when it began that are still
// registered when their turn comes.
class NotificationCenter {
public:
    using Callback = std::function<void(void* object)>;

    static NotificationCenter& shared();
    // Removes every observer.
    static void reset();

    // Registers `callback` for `name`; replaces the callback if `observer` already watches it.
    void addObserver(const void* observer, const std::string& name, Callback callback);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);

    void post(const std::string& name, void* object = nullptr);

    size_t observerCount(const std::string& name) const;

private:
    struct Registration {
        const void* observer;
        std::string name;
        Callback callback;
        bool active = true;
    };

    void deactivate(size_t index);

    std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace engine
