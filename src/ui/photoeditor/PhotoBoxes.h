#pragma once

// The rounded boxes behind the photo editor's small controls.
namespace tarnwick::PhotoBoxes {

// The corner radius of a small box in the current theme's style: 10
// instrument, 4 teenage, 6 otherwise.
double radius();

} // namespace tarnwick::PhotoBoxes
