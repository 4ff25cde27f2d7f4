#pragma once

#include <QObject>

namespace tarnwick {

// The app-wide announcement that the resolved theme changed: a theme was
// selected or the display-boost strength moved. Typography reloads its fonts
// and views draw again on it. Lives on the main thread.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    static ThemeNotifier& shared();

Q_SIGNALS:
    void didChange();
};

} // namespace tarnwick
