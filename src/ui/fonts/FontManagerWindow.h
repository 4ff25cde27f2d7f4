#pragma once

#include <QWidget>

#include <memory>

class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace tarnwick {

class AppState;
class FamilyActions;
class FamilyInfoColumn;
class FontCompareView;
class FontFamilyGrid;
class FontFamilyList;
class FontLibrary;
class FontManagerState;
class FontSidebar;
class FontToolbar;
class GoogleFamilyActions;
class GoogleFonts;
class GoogleFontsSection;
class ToolEmptyState;

// The font manager, laid over the panes while the bars show it: a split of
// the sidebar column (220 to 360 points, 260 at first, on the sidebar
// colour), the middle (480 at least where the layer has the room, else
// as narrow as its toolbar allows: the toolbar, a divider, then the
// compare view in compare mode, else the Google Fonts section while that
// section is chosen (it needs no folder of the user's), else the families
// as a list or a grid when the library has a folder or a family, else "No
// font folders yet") and, while a family is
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

    FontManagerWindow(AppState& app, FontLibrary& library, GoogleFonts& google, QWidget* parent = nullptr);
    ~FontManagerWindow() override;

    FontManagerState& state() const { return *state_; }
    QSplitter& split() const { return *split_; }
    // The scrolling column the sidebar lies in.
    QScrollArea& sidebarColumn() const { return *sidebar_; }
    FontSidebar& sidebar() const { return *rows_; }
    FontToolbar& toolbar() const { return *toolbar_; }
    FontCompareView& compareView() const { return *compare_; }
    FamilyActions& actions() const { return *actions_; }
    FontFamilyList& familyList() const { return *list_; }
    FontFamilyGrid& familyGrid() const { return *grid_; }
    GoogleFamilyActions& googleActions() const { return *googleActions_; }
    GoogleFontsSection& googleSection() const { return *google_; }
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
    FontSidebar* rows_;
    FontToolbar* toolbar_ = nullptr;
    QStackedWidget* contents_ = nullptr;
    FontCompareView* compare_ = nullptr;
    std::unique_ptr<FamilyActions> actions_;
    FontFamilyList* list_ = nullptr;
    FontFamilyGrid* grid_ = nullptr;
    std::unique_ptr<GoogleFamilyActions> googleActions_;
    GoogleFontsSection* google_ = nullptr;
    ToolEmptyState* empty_ = nullptr;
    FamilyInfoColumn* info_;
};

} // namespace tarnwick
