#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick::FileOps {

// A question answered by one of several buttons, in the order given; the
// answer is the index of the button chosen. Closing the question answers
// as the cancel button does. Asked when a file the user edited was changed
// by another program meanwhile (Overwrite, Reload, Cancel).
struct ChoiceQuestion {
    QString message;
    QString informativeText;
    QStringList choices;
    // The button that destroys something (shown as such); -1 for none.
    int destructive = -1;
    // The button Escape and closing press.
    int cancel = 0;

    bool operator==(const ChoiceQuestion&) const = default;
};

} // namespace tarnwick::FileOps
