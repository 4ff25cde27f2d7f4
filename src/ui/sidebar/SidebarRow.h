#pragma once

#include "core/panes/RowSelectionFlags.h"
#include "ui/kit/EasedValue.h"
#include "ui/sidebar/SidebarRowSpec.h"

#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>

namespace tarnwick {

class AppState;
class MenuModel;
class SidebarEjectButton;

// One row of the sidebar: a favourite, a volume, a cloud folder, a saved
// server or a system place, with its icon, name and optional detail.
//
// Contract:
// - A folder row (its spec names a symbol) marks the current folder: it is
//   current while the shared current flag of its key (the standardized
//   file URL) is on; a file row is never current.
// - A click opens the row in the active pane's active tab: a folder row
//   its folder, a file row the containing folder with the file selected;
//   then the settings are saved. The font manager is closed first.
// - Files dragged over the row tint it with the accent at 30 %; a folder
//   row hands a drop to the state's drop, a file row refuses it. Only file
//   URLs count; text and other payloads are refused.
// - The row can be dragged out, carrying its URL as a file URL.
// - An ejectable row shows the eject button over its trailing end; a
//   click ejects through the state. A right click opens the row's themed
//   menu, built afresh each time.
// - The tool tip is the server's address for a saved-server row, else the
//   path, shown as typed.
// - Hover fades over 0.12 s and the current state over 0.2 s, at once
//   while the desktop asks for less motion.
// Main thread.
class SidebarRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 25;

    SidebarRow(AppState& app, SidebarRowSpec spec, QWidget* parent = nullptr);

    const SidebarRowSpec& spec() const { return spec_; }
    void setSpec(const SidebarRowSpec& spec);

    bool isCurrent() const { return flag_ && flag_->isOn(); }
    bool isTargeted() const { return targeted_; }
    // The title, else the display name of the URL.
    QString shownName() const;
    // The name as drawn at the present width, and where it is drawn.
    QString drawnName() const;
    QRectF nameBox() const;
    // The fill behind the row as it is painted now; transparent for none.
    QColor background() const;
    // Whether the current row's outline is drawn now (not in flat themes).
    bool drawsBorder() const;
    // The ink of a folder row's glyph; none where the glyph keeps its own
    // colours (the bauhaus and teenage styles).
    std::optional<QColor> glyphInk() const;
    // The eject control of an ejectable row; null otherwise.
    SidebarEjectButton* ejectButton() const { return eject_; }

    void open();
    void buildMenu(MenuModel& menu);

    // The current-folder flags every row reads and the tracker writes.
    static RowSelectionFlags& currentFlags();
    // The key of a URL among those flags.
    static QUrl flagKey(const QUrl& url);
    // The name shown for a URL without a title.
    static QString displayName(const QUrl& url);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applySpec();
    void watchFlag();
    void setTargeted(bool targeted);
    void placeEject();
    void openInOtherPane();
    QFont nameFont() const;
    QFont detailFont() const;
    double detailWidth() const;

    AppState& app_;
    SidebarRowSpec spec_;
    std::shared_ptr<RowSelectionFlags::Flag> flag_;
    QMetaObject::Connection flagConnection_;
    SidebarEjectButton* eject_ = nullptr;
    bool targeted_ = false;
    EasedValue hover_;
    EasedValue current_;
    std::optional<QPoint> pressPoint_;
};

} // namespace tarnwick
