#pragma once

#include "state/settings/SettingsWindow.h"

#include <QMap>
#include <QWidget>

namespace tarnwick {

class SettingsSectionRow;
class ThemeText;

// The settings window's list of sections under the search field: for each
// category that has sections the query finds, its heading (the title in
// capitals, content font 9 semibold, the theme's tracking and 0.6 more,
// dim, at the bottom of 24 points) and one row per found section; "No
// settings match" alone when the query finds none. It follows the query;
// it does not scroll. Main thread.
class SettingsSectionList : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSectionList(SettingsWindow& model, QWidget* parent = nullptr);

    SettingsSectionRow& row(SettingsWindow::Section section) const { return *rows_[section]; }
    ThemeText& heading(SettingsWindow::Category category) const { return *headings_[category]; }
    ThemeText& noMatch() const { return *noMatch_; }

private:
    void showMatches();

    SettingsWindow& model_;
    ThemeText* noMatch_;
    QMap<SettingsWindow::Category, ThemeText*> headings_;
    QMap<SettingsWindow::Section, SettingsSectionRow*> rows_;
};

} // namespace tarnwick
