#pragma once

#include "ui/settings/SettingsPages.h"

#include <QWidget>

namespace tarnwick {

class SegmentedChoice;
class SettingsRow;
class ThemeGrid;
class ThemeSlider;
class ThemeText;
class ThemesSheet;

// The Themes page: light or dark (the state's appearance mode), the colour
// boost and, only while its mode is stored as exactly "manual", its
// strength (0 to 150 %, shown as the stored value in whole percent, halves
// away from zero), the grid of themes, and the theme editor in its inline
// form. Every control writes its setting at once; the boost itself is the
// display-boost watcher's. Main thread.
class ThemesSection : public QWidget {
    Q_OBJECT
public:
    ThemesSection(SettingsWindow& model, const SettingsPages::Services& services, QWidget* parent = nullptr);

    SegmentedChoice& appearancePicker() const { return *appearance_; }
    SegmentedChoice& boostPicker() const { return *boost_; }
    // The Strength row, shown only in the manual mode.
    SettingsRow& strengthRow() const { return *strength_; }
    ThemeSlider& strengthSlider() const { return *strengthSlider_; }
    const ThemeText& strengthLabel() const { return *strengthLabel_; }
    ThemeGrid& grid() const { return *grid_; }
    ThemesSheet& editor() const { return *editor_; }

    // What the Strength label shows for a stored strength: "200%" for 2.0;
    // a dash for one that is not a number or whose percentage is too large.
    static QString percentText(double strength);

private:
    QWidget* makeBoostGroup();
    void showBoost();

    SettingsWindow& model_;
    SegmentedChoice* appearance_;
    SegmentedChoice* boost_ = nullptr;
    SettingsRow* boostRow_ = nullptr;
    SettingsRow* strength_ = nullptr;
    ThemeSlider* strengthSlider_ = nullptr;
    ThemeText* strengthLabel_ = nullptr;
    ThemeGrid* grid_;
    ThemesSheet* editor_;
};

} // namespace tarnwick
