#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The native alert box. The host decides how a box is shown (by default a debug line); every box
// is also recorded, with the frame time, for tests and the headless dump.
class MessageBox {
public:
    using Handler = std::function<void(const std::string& message, const std::string& title)>;
    struct Shown {
        double time;  // FrameClock::now() when shown
        std::string title;
        std::string message;
    };

    // Never blocks: play goes on underneath the box.
    static void show(const std::string& message, const std::string& title);
    // An empty handler restores the default.
    static void setHandler(Handler handler);
    static const std::vector<Shown>& shown();
    // Default handler, nothing recorded.
    static void reset();
};

inline void showMessageBox(const std::string& message, const std::string& title) {
    MessageBox::show(message, title);
}

}  // namespace engine
