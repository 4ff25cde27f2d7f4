#pragma once

#include <QString>

// The Python the 3D applications run to hand us their scene: read the
// target path from the argument after "--" (Blender) or from the last two
// arguments (the Cinema 4D interpreter). Pure; any thread.
namespace tarnwick::SceneConverter {

// Blender: the visible, renderable objects as one glTF binary file without
// animation.
const QString& blenderExportScript();
// Cinema 4D: objects and materials as OBJ; exit status 3 when loading or
// saving fails.
const QString& cinema4DExportScript();
// Blender: one still from the scene's camera as JPEG, at most 1280 pixels
// on its longer side, with the camera's facts printed as "VL_" lines, or
// "VL_NO_CAMERA" alone when there is no camera.
const QString& frameScript();

} // namespace tarnwick::SceneConverter
