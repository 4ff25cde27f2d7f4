#pragma once

#include <QWidget>

namespace tarnwick {

class SettingsSearchField;
class SettingsSectionList;
class SettingsWindow;
class WindowLights;

// The left column of the settings window, 210 points wide on the sidebar
// colour: a 40-point strip with the window's lights (close and minimise;
// the zoom light is an inert dot) and the rest of it a drag area, the
// search field, the section list, and at the bottom the application's icon
// and name. The lights act on the window the column is in. Main thread.
class SettingsSectionColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 210;

    explicit SettingsSectionColumn(SettingsWindow& model, QWidget* parent = nullptr);

    WindowLights& lights() const { return *lights_; }
    SettingsSearchField& searchField() const { return *search_; }
    SettingsSectionList& list() const { return *list_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WindowLights* lights_;
    SettingsSearchField* search_;
    SettingsSectionList* list_;
};

} // namespace tarnwick
