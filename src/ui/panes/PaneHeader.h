#pragma once

#include "core/panes/PaneSide.h"
#include "ui/kit/FrostedGlass.h"

#include <QWidget>

#include <optional>

namespace tarnwick {

class AppState;
class PathBarView;
class TabModel;
class TabStrip;

// The top of a pane's card: the tab strip, the path bar of the active tab
// (none while a tool tab is in front) and, behind both, the surface the
// pane's content asks for: nothing, or frosted glass.
//
// Contract:
// - The strip sits 10 in from the sides and the top with 5 below it; the
//   path bar 12 in from the sides with 8 above and below it. The header is
//   as high as what it shows (heightFor).
// - The strip is drawn above the path bar; the surface behind both takes
//   no clicks. Main thread.
class PaneHeader : public QWidget {
    Q_OBJECT
public:
    PaneHeader(AppState& app, PaneSide side, QWidget* parent = nullptr);

    // The header's height with and without the path bar.
    static int heightFor(bool showsPathBar);

    // The tab the path bar shows; none hides the bar.
    void setPathTab(TabModel* tab);
    bool showsPathBar() const;
    void setSurface(const std::optional<FrostedGlass::Look>& surface);

    TabStrip& tabStrip() const { return *strip_; }
    PathBarView& pathBar() const { return *pathBar_; }
    FrostedGlass& surface() const { return *glass_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    FrostedGlass* glass_;
    TabStrip* strip_;
    PathBarView* pathBar_;
};

} // namespace tarnwick
