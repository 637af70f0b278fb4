#pragma once

#include <array>

namespace engine {
class Sprite;
}

namespace plumora {

class DressUp;
struct DressUpProgress;

// One wardrobe category of the dress-up, a row of its tool table: its stored selection, its
// thumbnails, the layers an item is worn on (the first is where the copy flies and names
// itemImage), the categories wearing it takes off, where its burst goes and its own first-time
// voice. Wearing and taking off are the same for every row; a new category is a new row.
struct DressUpCategory {
    const char* name;  // what the idle guidance calls its button
    int* selection;
    const char* thumbnail;                            // item n's, with one %d
    std::array<engine::Sprite * DressUp::*, 4> worn;  // null ends the list
    bool offShowsOwn;             // taken off, the layers go back to her own pictures (else hide)
    std::array<int, 2> excludes;  // categories taken off by wearing this one; 0: none
    bool fixedBurst;              // the burst at (burstX, burstY), else on the first worn layer
    float burstX, burstY;
    const char* voice;  // null: none
    float voiceSeconds;
    bool DressUpProgress::*voiceDone;

    // Category k, 1..10.
    static const DressUpCategory& numbered(int k);
};

}  // namespace plumora
