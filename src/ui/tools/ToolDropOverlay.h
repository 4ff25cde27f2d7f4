#pragma once

#include "core/panes/ToolTab.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tarnwick {

// What a tool's page shows while files hover over it: a rounded rectangle
// stroked with the accent in dashes (2 wide, 6 on, 4 off) over a 6 % wash
// of the accent, inset 6 from the page, with the hint centred in it
// (content font 13, medium, theme tracking, accent). Corners: 12 under the
// instrument style, 6 teenage, 8 otherwise. Takes no clicks; it follows
// the page's size and is hidden until shown. Main thread.
class ToolDropOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInset = 6;

    ToolDropOverlay(ToolTab::Kind kind, QWidget& page);

    // "Drop two files to compare" for the two-file kinds, "Drop to add
    // files" for the others that take drops; none for those that take none.
    static std::optional<QString> hint(ToolTab::Kind kind);
    static double radius();

    const QString& hintText() const { return hint_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QString hint_;
};

} // namespace tarnwick
