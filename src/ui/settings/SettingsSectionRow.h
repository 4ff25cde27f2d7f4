#pragma once

#include "state/settings/SettingsWindow.h"

#include <QAbstractButton>

namespace tarnwick {

// One row of the settings window's section list: the section's symbol in
// white on a 22-point tile of its tint, then its title (content font 12,
// tracked). The chosen row lies on the accent with its title in the ink
// that reads on it. A click chooses the section and leaves the query.
// Corners are the control radius of the current theme. Main thread.
class SettingsSectionRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kTile = 22;

    SettingsSectionRow(SettingsWindow& model, SettingsWindow::Section section, QWidget* parent = nullptr);

    SettingsWindow::Section section() const { return section_; }
    bool isChosen() const;
    // The colour the title is drawn in now.
    QColor titleInk() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    SettingsWindow& model_;
    SettingsWindow::Section section_;
};

} // namespace tarnwick
