#pragma once

#include "state/settings/SettingsWindow.h"
#include "ui/settings/SettingsPages.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tarnwick {

class ThemeText;

// The right side of the settings window: the chosen section's title and
// subtitle, then its page body (SettingsPages), in a scroll area on the base
// colour, padded 24 with 18 points between header and body; over its top
// edge a 22-point strip by which the window is dragged. The body is built
// afresh whenever the section changes; coming to the Google Drive page
// refreshes the Drive snapshot, to the Meetings page the calendar access.
// Main thread.
class SettingsPageView : public QWidget {
    Q_OBJECT
public:
    SettingsPageView(SettingsWindow& model, SettingsPages::Services services, QWidget* parent = nullptr);

    const ThemeText& title() const { return *title_; }
    const ThemeText& subtitle() const { return *subtitle_; }
    // The section's body; none for a section without a page.
    QWidget* body() const { return body_; }
    QScrollArea& scrollArea() const { return *scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSection();

    SettingsWindow& model_;
    SettingsPages::Services services_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    ThemeText* title_;
    ThemeText* subtitle_;
    QWidget* body_ = nullptr;
    QWidget* dragStrip_;
};

} // namespace tarnwick
