/*
 * Publishes the latest application object; the destructor clears the pointer only while it still
 * names that object, so a newer one stays reachable.
 */
#include "engine/runtime/Application.h"

#include "engine/core/Memory.h"
#include "engine/media/Font.h"

namespace engine {
namespace {

Application* current = nullptr;

}  // namespace

Application::Application() {
    keepLargeBlocksMapped();
    Font::loadConfiguration();
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::shared() { return current; }

}  // namespace engine
