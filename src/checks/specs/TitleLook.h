#pragma once

// How one burnt-in title looks on one frame: its size and place in the
// frame, whether it stands on a plate, its text colour. A plain value that
// the safe-zone scan stores with a frame; any thread.
namespace tarnwick {

struct TitleLook {
    double height = 0;   // of the title box, a fraction of the frame height
    double centerY = 0;  // of the title box, a fraction of the frame height from the top
    bool plate = false;  // the title stands on a uniform background plate
    double r = 0;        // mean colour of the text pixels, each 0…1
    double g = 0;
    double b = 0;

    friend bool operator==(const TitleLook&, const TitleLook&) = default;
};

} // namespace tarnwick
