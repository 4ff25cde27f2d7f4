#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace tarnwick {

class AppState;
class FreeSpace;
class GlyphImage;
class StatusProgress;
class StripText;
class TabModel;

// The thin line at the foot of the window: which pane is active, how many
// items its tab lists, a media view's hidden files, the selection and its
// size (or, while an operation runs and shows, its progress strip), the
// files in the shelf's pockets and the free space of the tab's volume.
//
// Contract:
// - The mark: with fewer than three panes an arrow to the left or right
//   pane; with three or four the digit of the active side ("3.square.fill").
// - The counts ("5 items", a media filter's notice, "2 selected · 1.2 MB")
//   and the pockets give way to the progress strip while the state's
//   progress is running and visible.
// - Pockets count the files of the pockets shown
//   (ShelfStore::visiblePockets); none counted, no label.
// - "Free:" and the free bytes show once the free-space cache has a value
//   for the active tab's folder (it starts a reading when it has none).
// - Rebuilt from the state whenever anything it shows changes; keeps no
//   state of its own. Main thread; the state and cache outlive it.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    StatusBar(AppState& app, FreeSpace& freeSpace, QWidget* parent = nullptr);
    ~StatusBar() override;

    // The symbol of the active-pane mark.
    static QString markSymbol(int paneCount, int sidePosition);
    // How many pocket files the bar counts with the setting.
    int pocketCount() const;

    // Parts, for tests.
    const GlyphImage& mark() const { return *mark_; }
    const StripText& itemCount() const { return *items_; }
    const StripText& selectionText() const { return *selected_; }
    const StripText& selectionSize() const { return *selectedSize_; }
    QPushButton& mediaFilterButton() const { return *media_; }
    const StripText& pocketsText() const { return *pockets_; }
    const StripText& freeLabel() const { return *freeLabel_; }
    const StripText& freeBytes() const { return *free_; }
    StatusProgress& progressStrip() const { return *progress_; }
    bool showsProgress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void watchActiveTab();
    void scheduleRefresh();
    void refresh();

    AppState& app_;
    FreeSpace& freeSpace_;
    QPointer<TabModel> tab_;
    QList<QMetaObject::Connection> tabWatch_;
    bool refreshPending_ = false;
    GlyphImage* mark_;
    QWidget* counts_;
    StripText* items_;
    QWidget* mediaDot_;
    QPushButton* media_;
    QWidget* selectedDot_;
    StripText* selected_;
    QWidget* sizeDot_;
    StripText* selectedSize_;
    StatusProgress* progress_;
    QWidget* pocketsRow_;
    StripText* pockets_;
    QWidget* freeRow_;
    StripText* freeLabel_;
    StripText* free_;
};

} // namespace tarnwick
