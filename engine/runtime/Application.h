#pragma once

namespace engine {

// The application's life cycle as the host drives it. A host creates one application object,
// sets the director's frame size, calls run() once and then steps the director every frame.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object alive now, or null.
    static Application* shared();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the launch step; returns its result.
    bool run() { return applicationDidFinishLaunching(); }
};

}  // namespace engine
