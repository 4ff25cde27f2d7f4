#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class SettingsGroup;
class SettingsWindow;

// The Pockets page: how many pockets the sidebar shows (the stored
// "visiblePockets" itself, so a value outside 1…3 chooses no segment), a
// row per pocket with its count, size and "Empty" (a hidden pocket only
// while it holds something, marked hidden), and the storage folder with
// "Open Folder", which shows it in the active pane. The rows follow the
// shelf and the setting. Main thread.
class PocketsPage : public QWidget {
    Q_OBJECT
public:
    explicit PocketsPage(SettingsWindow& model, QWidget* parent = nullptr);

    SettingsGroup& group() const { return *group_; }

private:
    void rebuild();

    SettingsWindow& model_;
    QVBoxLayout* column_;
    SettingsGroup* group_ = nullptr;
};

} // namespace tarnwick
