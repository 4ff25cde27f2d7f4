#pragma once

#include "remote/sharing/SharedItem.h"

#include <QWidget>

namespace tarnwick {

class AppState;
class EasedValue;
class MenuModel;
class ShareCard;
class ShareCloseButton;

// One recent share on the share shelf, 44 points tall.
//
// Contract:
// - Its card shows the destination found by the entry's place (its tint
//   and symbol; the copied green and "link" for a place no destination
//   has), "<age> · <place>" with a full, muted ring, and the name with its
//   extension dimmed. While the state marks the entry as just copied it
//   shows the checkmark and "Link copied" instead.
// - A click anywhere copies exactly the link (plain text) and marks the
//   entry (Sharing::markShareCopied). The close button, there while the
//   pointer is over the row, removes the entry from the history. The
//   row's hover wash eases in and out over 0.12 s (at once under reduced
//   motion).
// - A context click opens the themed menu of buildMenu: Copy Link, Open in
//   Browser (http and https links only), Remove from History, Clear
//   History and Keep Recent Links 1 to 10 with the current limit checked.
// - refresh() reads the age again from the state's clock.
// Main thread; the state outlives the row.
class ShareHistoryRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    ShareHistoryRow(AppState& app, const SharedItem& item, QWidget* parent = nullptr);

    const SharedItem& item() const { return item_; }
    ShareCard& card() const { return *card_; }
    ShareCloseButton& closeButton() const { return *close_; }
    bool hovered() const { return hovered_; }
    // How far the hover wash has come in, 0 (none) to 1.
    double hoverWash() const;
    void buildMenu(MenuModel& menu);
    void refresh();
    void copyLink();

    // The copied look's green.
    static QColor copiedGreen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AppState& app_;
    SharedItem item_;
    ShareCloseButton* close_;
    ShareCard* card_;
    bool hovered_ = false;
    EasedValue* wash_;
};

} // namespace tarnwick
