#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Work that touches no scene and no game state (encoding a picture, writing a file), run on a
// worker thread of its own while the frame goes on, its result handed back on the director's
// thread at the next frame boundary: the start of the next Director::step, before its clock
// advances. The director waits for the work there if it is not done yet, so a result lands on
// the same frame every run, whatever the machine's speed, and recordings replay exactly. Where
// the build has no threads (the browser's) the work itself runs at that boundary.
class BackgroundWork {
    struct Job;

public:
    static BackgroundWork& shared();

    // One piece of work posted, for waiting on it before the boundary.
    class Handle {
    public:
        // Returns once the work has run (running it here where there is no thread for it);
        // its `done` still runs at the boundary. On the director's thread only; nothing to wait
        // for on a handle of no work.
        void wait() const;

    private:
        friend class BackgroundWork;
        std::shared_ptr<Job> job_;
    };

    // `work` runs on the worker; then `done` runs on the director's thread at the next
    // finishAll(). The two share nothing else with the frame: whatever `work` needs it owns, and
    // what it makes it leaves where `done` finds it (captures shared between them).
    Handle post(std::function<void()> work, std::function<void()> done);
    // Waits for all the work posted, then runs each one's `done` in the order posted. Work that
    // a `done` posts waits for the next call.
    void finishAll();
    // Waits for all the work posted and forgets it; no `done` runs (the engine is being reset).
    void reset();
    bool idle() const { return jobs_.empty(); }

    ~BackgroundWork();

private:
    std::vector<std::shared_ptr<Job>> jobs_;
};

}  // namespace engine
