#pragma once

#include "fonts/library/FontFace.h"

#include <QList>
#include <QString>

namespace tarnwick {

// The faces of one family name, as the library hands them back from an
// activation.
struct FontFamily {
    QString name;
    QList<FontFace> faces;

    friend bool operator==(const FontFamily&, const FontFamily&) = default;
};

} // namespace tarnwick
