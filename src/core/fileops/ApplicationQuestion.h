#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick::FileOps {

// Which application the files go to: a chooser of the desktop's application
// entries (`*.desktop` files) opened in `startFolder`, whose confirming
// button reads `confirmTitle`. The answer is the chosen entry's file; none
// when the chooser was cancelled or closed.
struct ApplicationQuestion {
    QUrl startFolder;        // /usr/share/applications
    QString confirmTitle;    // "Open"

    bool operator==(const ApplicationQuestion&) const = default;
};

} // namespace tarnwick::FileOps
