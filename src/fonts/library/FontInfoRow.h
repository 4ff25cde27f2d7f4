#pragma once

#include <QString>

namespace tarnwick {

// One line of a face's information: a label and its value.
struct FontInfoRow {
    QString label;
    QString value;

    friend bool operator==(const FontInfoRow&, const FontInfoRow&) = default;
};

} // namespace tarnwick
