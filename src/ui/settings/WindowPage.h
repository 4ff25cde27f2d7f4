#pragma once

#include "ui/settings/SettingsPages.h"

#include <QWidget>

namespace tarnwick {

class SettingsRow;
class SheetButton;

// The Window page: tab motion, the main window's panels (function-key bar,
// command line, inspector; each assigned and saved at once) and the lid
// blur. The lid group asks the sensor for a reading when the page is
// built: without one the group is left out; with one it holds the blur switch
// and "Try It", which plays one simulated close and open of the lid while
// the blur is on. The switches follow changes made elsewhere. Main thread.
class WindowPage : public QWidget {
    Q_OBJECT
public:
    WindowPage(SettingsWindow& model, const SettingsPages::Services& services, QWidget* parent = nullptr);

    // None in the note-only form.
    SheetButton* tryButton() const { return try_; }

private:
    QWidget* lidGroup(const SettingsPages::Services& services);
    void refresh();

    SettingsWindow& model_;
    SheetButton* try_ = nullptr;
};

} // namespace tarnwick
