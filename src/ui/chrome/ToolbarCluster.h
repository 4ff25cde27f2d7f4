#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace tarnwick {

// A row of toolbar controls, 36 points high and as wide as its controls
// (2 points apart, 4 points of padding at each end when `padded`). On an
// island (`island`) it lies on the island background, whose shadows reach
// beyond the row; otherwise its rounded background (the row radius) is the
// theme's raised colour when `showsBackground`, else clear. An island
// ignores `showsBackground`. Theme and appearance changes repaint it.
// Main thread.
class ToolbarCluster : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;

    ToolbarCluster(bool showsBackground, bool padded, bool island, QWidget* parent = nullptr);

    void addControl(QWidget* control);
    bool isIsland() const { return island_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    bool showsBackground_;
    bool island_;
    QHBoxLayout* row_;
};

} // namespace tarnwick
