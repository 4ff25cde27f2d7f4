#pragma once

#include <QString>

namespace tarnwick::FileOps {

// A warning that something the user may not want is about to happen, with
// the button that goes ahead (first, the default) and "Cancel". Asked before
// entries of an archive are replaced and before an incomplete set of parts
// is extracted; closing the question answers as "Cancel" does.
struct ConfirmationQuestion {
    QString message;
    QString informativeText;
    QString confirmTitle;    // "Replace", "Extract Anyway"

    bool operator==(const ConfirmationQuestion&) const = default;
};

} // namespace tarnwick::FileOps
