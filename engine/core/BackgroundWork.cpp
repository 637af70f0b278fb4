#include "engine/core/BackgroundWork.h"

#include <system_error>
#include <thread>
#include <utility>

namespace engine {

// Threads are there unless this is a browser build without them.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = false;
#else
constexpr bool kHasThreads = true;
#endif

struct BackgroundWork::Job {
    std::function<void()> work, done;
    std::thread worker;  // not joinable: no thread runs the work, which runs when waited for

    void runOnWorker() {
        if (!kHasThreads) return;
        try {
            worker = std::thread(work);
        } catch (const std::system_error&) {
            // No thread to be had: the work runs when it is waited for.
        }
    }
    void wait() {
        if (worker.joinable())
            worker.join();
        else if (work)
            work();
        work = nullptr;
    }
};

BackgroundWork& BackgroundWork::shared() {
    static BackgroundWork instance;
    return instance;
}

void BackgroundWork::Handle::wait() const {
    if (job_) job_->wait();
}

BackgroundWork::Handle BackgroundWork::post(std::function<void()> work,
                                            std::function<void()> done) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    job->runOnWorker();
    jobs_.push_back(job);
    Handle handle;
    handle.job_ = std::move(job);
    return handle;
}

void BackgroundWork::finishAll() {
    std::vector<std::shared_ptr<Job>> finishing = std::move(jobs_);
    jobs_.clear();
    for (auto& job : finishing) job->wait();
    // Each `done` is let go of once run: a handle kept after it holds no captures.
    for (auto& job : finishing)
        if (auto done = std::exchange(job->done, nullptr)) done();
}

void BackgroundWork::reset() {
    std::vector<std::shared_ptr<Job>> finishing = std::move(jobs_);
    jobs_.clear();
    for (auto& job : finishing) {
        job->wait();
        job->done = nullptr;
    }
}

BackgroundWork::~BackgroundWork() { reset(); }

}  // namespace engine
