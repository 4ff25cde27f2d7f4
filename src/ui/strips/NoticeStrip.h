#pragma once

#include "state/AppNotice.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;

namespace tarnwick {

class GlyphImage;
class StripButton;
class StripText;

// The one-line banner of the window's current notice, across the window
// under the panes: a check mark (a warning triangle in orange when the
// notice failed), the title, the text on one line, the notice's own button
// and "OK".
//
// Contract:
// - The text's lines (any line or paragraph break) are joined by " · ",
//   empty ones dropped (noticeLine); the whole text, with its breaks, is
//   the strip's tooltip.
// - The action's button runs the action, then `dismiss`; "OK" runs
//   `dismiss`. The strip keeps no state: its owner decides when it shows.
// - 32 points high; the bar glass behind it on a glass theme, else the
//   theme's elevated colour. Main thread.
class NoticeStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    NoticeStrip(std::function<void()> dismiss, QWidget* parent = nullptr);

    void setNotice(const AppNotice& notice);
    const AppNotice& notice() const { return notice_; }

    // The text as the strip shows it on one line.
    static QString noticeLine(const QString& text);

    // Parts, for tests.
    const StripText& titleText() const { return *title_; }
    const StripText& lineText() const { return *line_; }
    StripButton* actionButton() const { return actionButton_; }
    StripButton& okButton() const { return *ok_; }
    const GlyphImage& icon() const { return *icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    std::function<void()> dismiss_;
    AppNotice notice_;
    QHBoxLayout* row_;
    GlyphImage* icon_;
    StripText* title_;
    StripText* line_;
    StripButton* actionButton_ = nullptr;
    StripButton* ok_;
};

} // namespace tarnwick
