#pragma once

#include "ui/settings/SettingsPages.h"

#include <QWidget>

namespace tarnwick {

class AppState;
class SegmentedChoice;
class SettingsRow;
class ValueSlider;

// The Panes & Lists page: how many panes, how the lists look, the icon
// grid's previews, browsing and name conflicts. It keeps nothing of its own:
// every control reads and writes the state or its panes at once and saves
// (the value sliders when a drag ends), and follows changes made elsewhere.
// Main thread.
class PanesPage : public QWidget {
    Q_OBJECT
public:
    // The distance from one list row to the next: the larger of the icon and
    // the text × 1.3 (rounded), plus 8 and the spacing, with the text
    // clamped to 10…18 on half points and the spacing to −8…16 on whole ones.
    static double rowPitch(double icon, double text, double spacing);
    // The spacing that gives `pitch` for the icon and text, clamped to −8…16.
    static double spacingForPitch(double pitch, double icon, double text);

    explicit PanesPage(AppState& app, QWidget* parent = nullptr);

    SettingsRow& defaultLookRow() const { return *defaultLook_; }

private:
    QWidget* layoutGroup();
    QWidget* listsGroup();
    QWidget* shadingGroup();
    QWidget* iconGroup();
    QWidget* browsingGroup();
    QWidget* copyingGroup();
    void refresh();

    AppState& app_;
    // The row pitch is worked out from the icon and text of when the page
    // was built, so a drag of Row spacing never moves under the pointer.
    const double builtIcon_;
    const double builtText_;
    SegmentedChoice* paneCount_ = nullptr;
    ValueSlider* iconSize_ = nullptr;
    ValueSlider* textSize_ = nullptr;
    ValueSlider* pitch_ = nullptr;
    ValueSlider* strength_ = nullptr;
    ValueSlider* previewSize_ = nullptr;
    QList<SettingsRow*> listRows_;
    SettingsRow* defaultLook_ = nullptr;
    SettingsRow* typing_ = nullptr;
    SettingsRow* conflicts_ = nullptr;
};

} // namespace tarnwick
