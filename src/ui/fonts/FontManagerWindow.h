#pragma once

#include <QWidget>

class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace tarnwick {

class AppState;
class FamilyInfoColumn;
class FamilyNameRows;
class FontCompareView;
class FontLibrary;
class FontManagerState;
class FontToolbar;
class ToolEmptyState;

// The font manager, laid over the panes while the bars show it: a split of
// the sidebar column (220 to 360 points, 260 at first, on the sidebar
// colour), the middle (at least 480: the toolbar, a divider, then the
// compare view in compare mode, else the list area when the library has a
// folder or a family, else "No font folders yet") and, while a family is
// selected, its 260-point information column. Its view state is its own
// and starts afresh with every window; on its first showing it asks the
// state to start the library's scan if it has none, and serve a reveal.
// Main thread.
class FontManagerWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidebarLeast = 220;
    static constexpr int kSidebarIdeal = 260;
    static constexpr int kSidebarMost = 360;
    static constexpr int kMiddleLeast = 480;

    FontManagerWindow(AppState& app, FontLibrary& library, QWidget* parent = nullptr);
    ~FontManagerWindow() override;

    FontManagerState& state() const { return *state_; }
    QSplitter& split() const { return *split_; }
    // The sidebar's place, for the sections.
    QScrollArea& sidebarColumn() const { return *sidebar_; }
    FontToolbar& toolbar() const { return *toolbar_; }
    FontCompareView& compareView() const { return *compare_; }
    FamilyNameRows& familyRows() const { return *rows_; }
    ToolEmptyState& emptyState() const { return *empty_; }
    FamilyInfoColumn& infoColumn() const { return *info_; }
    // What the middle shows now.
    QWidget* content() const;

private:
    QWidget* makeMiddle(AppState& app);
    void showContent();
    void showInfo();
    void showLook();

    FontManagerState* state_;
    QSplitter* split_;
    QScrollArea* sidebar_;
    FontToolbar* toolbar_ = nullptr;
    QStackedWidget* contents_ = nullptr;
    FontCompareView* compare_ = nullptr;
    FamilyNameRows* rows_ = nullptr;
    ToolEmptyState* empty_ = nullptr;
    FamilyInfoColumn* info_;
};

} // namespace tarnwick
