#pragma once

#include "ui/settings/SettingsPages.h"

#include <QWidget>

namespace tarnwick {

class SettingsPageView;
class SettingsSectionColumn;
class SettingsWindow;

// The settings window's content, 780 × 804: the section column, a divider
// and the chosen section's page, on the base colour, outlined in the stroke
// colour at the window's corner radius (20 instrument, 14 teenage, 16
// otherwise), read from the current theme at every paint.
//
// Contract: when it is shown, and whenever the state's settingsSection
// changes while it is shown, it turns to the requested section
// (SettingsWindow::applyRequestedSection). Main thread.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 780;
    static constexpr int kHeight = 804;

    SettingsView(SettingsWindow& model, SettingsPages::Services services, QWidget* parent = nullptr);

    SettingsWindow& model() const { return model_; }
    SettingsSectionColumn& column() const { return *column_; }
    SettingsPageView& page() const { return *page_; }
    // The radius of the outline now.
    static double outlineRadius();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SettingsWindow& model_;
    SettingsSectionColumn* column_;
    SettingsPageView* page_;
    QWidget* outline_;
};

} // namespace tarnwick
