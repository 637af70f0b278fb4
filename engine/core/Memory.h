#pragma once

namespace engine {

// How the process's memory is kept (glibc's allocator; elsewhere these do nothing).

// Keeps big blocks (a picture's pixels) mapped on their own and given back when freed, rather
// than carved from the heap. Called once, when the application is made.
void keepLargeBlocksMapped();

// Gives back to the system the free memory the allocator holds: after a scene is left, so that
// what the next scenes allocate is not laid out around what the last one left free (over many
// rounds of the game the process would otherwise hold more and more and peak higher).
void giveBackFreeMemory();

}  // namespace engine
