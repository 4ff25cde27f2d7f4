#pragma once

#include <QWidget>

class QAbstractButton;
class QLineEdit;
class QListView;

namespace tarnwick {

class ConnectGlyphButton;
class ConnectListModel;
class ConnectServerModel;
class MenuModel;
class SegmentedChoice;
class SheetEmptyState;
class ThemeText;
class ThemedMenuButton;

// The connect sheet over the window: 520 points wide on the base colour, a
// scheme picker, one address field with the recent servers' menu, the
// favourites or the servers announced on the network, the error line, the
// certificate button and a bottom bar (plus, minus, Browse, Cancel,
// Connect). Everything it shows is the sheet model's; every control calls
// it.
//
// Contract:
// - Picking a scheme sets it and rewrites the address with it; Return in
//   the address field and Connect start the address connection, Connect
//   only while the model can connect. Cancel (Ctrl+Esc) runs `dismiss`.
// - Plus adds the address while it holds more than blanks; minus removes
//   the selected favourite, never while browsing. Selecting a row hands its
//   address to the model, which fills the address and scheme.
// - The recent servers' menu: "No recent servers" (disabled) alone, or one
//   entry per recent address, newest first, then a separator and "Clear
//   Recents".
// - Over an empty list: "Looking for servers…" or "Nothing found" while
//   browsing, "No favourites yet" otherwise.
// Main thread; the model outlives the view.
class ConnectDialogView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kListHeight = 150;

    ConnectDialogView(ConnectServerModel& sheet, std::function<void()> dismiss, QWidget* parent = nullptr);

    // The recent servers' menu as it opens now.
    void buildRecentMenu(MenuModel& menu);

    SegmentedChoice& schemePicker() const { return *picker_; }
    QLineEdit& addressField() const { return *address_; }
    ThemedMenuButton& recentButton() const { return *recent_; }
    ThemeText& caption() const { return *caption_; }
    QListView& list() const { return *list_; }
    ConnectListModel& rows() const { return *rows_; }
    SheetEmptyState& emptyFavourites() const { return *noFavourites_; }
    SheetEmptyState& emptyBrowsing() const { return *noServers_; }
    ThemeText& errorLine() const { return *error_; }
    QAbstractButton& trustButton() const { return *trust_; }
    ConnectGlyphButton& plusButton() const { return *plus_; }
    ConnectGlyphButton& minusButton() const { return *minus_; }
    QAbstractButton& browseButton() const { return *browse_; }
    QAbstractButton& cancelButton() const { return *cancel_; }
    QAbstractButton& connectButton() const { return *connect_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildAddressRow();
    QWidget* buildList();
    QWidget* buildBar();
    void refresh();
    void refreshList();
    void showSelection();

    ConnectServerModel& sheet_;
    std::function<void()> dismiss_;
    SegmentedChoice* picker_ = nullptr;
    QLineEdit* address_ = nullptr;
    ThemedMenuButton* recent_ = nullptr;
    ThemeText* caption_ = nullptr;
    QListView* list_ = nullptr;
    ConnectListModel* rows_ = nullptr;
    SheetEmptyState* noFavourites_ = nullptr;
    SheetEmptyState* noServers_ = nullptr;
    ThemeText* error_ = nullptr;
    QAbstractButton* trust_ = nullptr;
    ConnectGlyphButton* plus_ = nullptr;
    ConnectGlyphButton* minus_ = nullptr;
    QAbstractButton* browse_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QAbstractButton* connect_ = nullptr;
};

} // namespace tarnwick
