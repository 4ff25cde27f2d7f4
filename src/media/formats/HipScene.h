#pragma once

#include <QString>

// What Houdini and Maya scenes say about the files they point to.
namespace tarnwick::HipScene {

// One file a scene points to, as written, with whether it can be found.
struct Reference {
    enum class Status { found, missing, elsewhere };

    QString raw;   // the path as the scene writes it, trimmed
    QString node;  // the scene node that names it; empty when none is known
    Status status = Status::missing;

    bool operator==(const Reference&) const = default;
};

} // namespace tarnwick::HipScene
