#pragma once

#include <QWidget>

#include <optional>

class QMimeData;

namespace tarnwick {

class AppState;
class MenuModel;
class ThemedPopover;
class ThumbView;

// One pocket's tile in the sidebar's pocket row: what the pocket holds, a
// place to drop files, the way into its popover and its menu, and the claim
// on the hovered pocket that points Copy, Paste and the E and D keys at it.
//
// Contract:
// - 56 points high, as wide as the row gives. The face is the empty-pocket
//   glyph ("tray", or the pocket's numbered square under the Bauhaus
//   style), the snippet of the newest item when it is a note, else that
//   item's thumbnail filling 80 % of the smaller side; a badge counts the
//   items (folders are one each); while the pointer is over the tile and the
//   clipboard holds something a pocket takes, a clipboard hint shows.
// - A click opens the pocket's popover beside the tile, a new one each time.
// - Entering claims the hovered pocket; leaving or hiding gives it up only
//   while this tile still holds it, so moving straight onto the next tile
//   leaves that one hovered whatever order the events come in.
// - Dropped URLs go into the pocket through OpeningCommands::putInPocket; the drop
//   is always accepted.
// - The context menu is built at each opening from the pocket's contents.
// - The face follows the store at once.
// Main thread.
class ShelfSlotView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    ShelfSlotView(AppState& app, int index, QWidget* parent = nullptr);
    ~ShelfSlotView() override;

    int index() const { return index_; }
    bool isTargeted() const { return targeted_; }
    bool isHovering() const { return hovering_; }
    ThemedPopover& popover() const { return *popover_; }

    // What the face shows now: the glyph of an empty pocket, the snippet of a
    // note, or none while the thumbnail of `faceItem` is drawn.
    QString faceSymbol() const;
    std::optional<QString> faceSnippet() const;
    // The badge's number; none for an empty pocket.
    std::optional<int> badgeCount() const;
    // Whether the clipboard hint is drawn now.
    bool showsClipboardHint() const;
    // The thumbnail's side in points.
    double thumbnailSide() const;

    // The context menu's entries, as a right click builds them.
    void buildMenu(MenuModel& menu);
    void putSelectionHere();
    void openPocketFolder();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void follow();
    void giveUpHover();
    void setTargeted(bool targeted);

    AppState& app_;
    int index_;
    bool targeted_ = false;
    bool hovering_ = false;
    bool pressed_ = false;
    ThumbView* thumb_;
    ThemedPopover* popover_;
};

} // namespace tarnwick
