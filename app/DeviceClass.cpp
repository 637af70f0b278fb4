/*
 * Sorts a window size into phone and tablet classes by fixed pixel sizes, the first matching
 * branch deciding.
 */
#include "app/DeviceClass.h"

namespace plumora {

namespace {

constexpr int kTallPhoneInset = 44;

bool is(int w, int h, int expectedW, int expectedH) { return w == expectedW && h == expectedH; }

}  // namespace

DeviceClass ClassifyDevice(int width, int height) {
    DeviceClass device;
    bool portrait = width <= height;
    // Sizes are written for portrait; a landscape window is looked up with its sides exchanged.
    int w = portrait ? width : height;
    int h = portrait ? height : width;
    // A reference, so one assignment serves both orientations: 1136 x 640 is looked up as 640 x
    // 1136 and sets insetWidth to 44.
    int& inset = portrait ? device.insetHeight : device.insetWidth;
    if (is(w, h, 320, 568) || is(w, h, 640, 1136)) {
        device.isIphone5 = true;
        inset = kTallPhoneInset;
    } else if (is(w, h, 750, 1334) || is(w, h, 1242, 2208)) {
        device.isIphone5 = device.isIphone6 = true;
        inset = kTallPhoneInset;
    } else if (w == 1536 || h == 2048) {
        // tablet
    } else if (portrait) {
        // Limits decide here, not exact sizes: 640 x 960 passes, while 720 x 1280 leaves every
        // flag false.
        device.isIphone = width <= 1000 && height <= 1000;
    } else {
        device.isIphone = is(width, height, 480, 320) || is(width, height, 960, 640);
    }
    return device;
}

}  // namespace plumora
