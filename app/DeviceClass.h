#pragma once

namespace plumora {

// What the window size in pixels says about the device.
struct DeviceClass {
    bool isIphone = false;   // small phone
    bool isIphone5 = false;  // tall phone
    bool isIphone6 = false;  // large tall phone (also tall)
    int insetHeight = 0;     // tall phone in portrait
    int insetWidth = 0;      // tall phone in landscape
    bool operator==(const DeviceClass&) const = default;
};

// Exact pixel sizes decide; portrait when width <= height.
DeviceClass ClassifyDevice(int width, int height);

}  // namespace plumora
