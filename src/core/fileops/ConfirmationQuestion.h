#pragma once

#include <QString>

#include <optional>

namespace tarnwick::FileOps {

// A warning that something the user may not want is about to happen, with
// the button that goes ahead (first, the default) and "Cancel". Asked before
// entries of an archive are replaced, before an incomplete set of parts is
// extracted, before shredding and before deleting what the Trash refused;
// closing the question answers as "Cancel" does.
struct ConfirmationQuestion {
    QString message;
    QString informativeText;
    QString confirmTitle;    // "Replace", "Extract Anyway"
    // Shown as a critical alert: what goes ahead cannot be taken back.
    bool critical = false;
    // Return answers "Cancel", for questions where going ahead by a stray
    // key press would destroy something.
    bool cancelIsDefault = false;
    // The button that does not go ahead; "Cancel" when none.
    std::optional<QString> cancelTitle = std::nullopt;

    bool operator==(const ConfirmationQuestion&) const = default;
};

} // namespace tarnwick::FileOps
