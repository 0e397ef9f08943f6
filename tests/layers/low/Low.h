#pragma once

// Declares ahead a class of the layer above, as a climb would.
class High;
struct Low {
    High* high = nullptr;
};
