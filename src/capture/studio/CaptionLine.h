#pragma once

#include <QString>

namespace tarnwick {

// One spoken line of a recording's transcript, in source seconds.
struct CaptionLine {
    double start = 0;
    double end = 0;
    QString text;
    friend bool operator==(const CaptionLine&, const CaptionLine&) = default;
};

} // namespace tarnwick
