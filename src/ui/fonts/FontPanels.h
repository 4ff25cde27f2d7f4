#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace tarnwick {

// What the font manager asks the user to choose: font files (several, by
// the library's font extensions) or watched folders (several).
struct FontPanel {
    enum class Kind { fontFiles, watchedFolders };
    Kind kind = Kind::fontFiles;
    QString accept;  // the button, localised ("Add", "Watch")
    QString message; // localised

    friend bool operator==(const FontPanel&, const FontPanel&) = default;
};

// Answers the local items chosen, in the order given; none when cancelled.
// The panel is the caller's and stays alive until the answer.
using FontChooser = std::function<QCoro::Task<QList<QUrl>>(const FontPanel& panel)>;

// A window-modal file dialog over `parent`'s window: several existing
// files with the font extensions in either case, or several folders.
FontChooser windowModalFontChooser(QWidget& parent);

} // namespace tarnwick
