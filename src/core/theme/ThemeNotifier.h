#pragma once

#include <QObject>

namespace tarnwick {

// The app-wide announcement that the colours and fonts views resolve from
// the theme changed: a theme was selected, the display-boost strength moved
// or the appearance switched between light and dark. It is the one signal a
// view with colours of its own (explicit palettes, tints) follows to resolve
// them again. Typography reloads its fonts and views draw again on it. Lives
// on the main thread.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static ThemeNotifier& shared();

Q_SIGNALS:
    void didChange();
};

} // namespace tarnwick
