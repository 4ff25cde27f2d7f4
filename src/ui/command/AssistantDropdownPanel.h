#pragma once

#include "platform/time/Clock.h"
#include "state/command/VoiceSession.h"
#include "ui/command/AssistantDropdown.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>

namespace tarnwick {

// What carries the assistant's card under the command field: an overlay
// child of the main window (no top-level: the desktop may not let a
// program place one), stacked above the window's content, that never takes
// the keyboard, so typing stays in the field while a click on the card
// acts at once.
//
// Contract:
// - `update` with a window, a session, the field's frame in that window's
//   coordinates and `shown` shows the card: as wide as the field but at
//   least 360 points, its left edge at the field's (kept 8 points inside
//   the window's right edge, then its left edge, so a narrow window starts
//   it at 8), its top 6 points under the field. Anything missing, or not
//   shown, hides it. A hidden panel keeps no card.
// - The card is built only for a new session or a new width; every other
//   update moves, re-parents and re-sizes the panel it has.
// - `resize` takes the card's size with its padding p (0 on flat themes,
//   16 otherwise) and puts the panel p above and left of the anchor, so the
//   card itself starts there; sizes without area are ignored.
// - On glass themes the backdrop is the window's glass picture under the
//   card, cut at each resize; otherwise none. An equal backdrop changes
//   nothing and repaints nothing.
// - Nothing hides it but an update or `hide`: deactivating the program
//   leaves it in place.
// Main thread.
class AssistantDropdownPanel : public QObject {
    Q_OBJECT
public:
    static constexpr double kLeastWidth = 360;
    static constexpr double kEdgeInset = 8;
    static constexpr double kGap = 6;

    struct Placement {
        double width;
        QPointF anchor; // the card's top-left corner, in window coordinates

        friend bool operator==(const Placement&, const Placement&) = default;
    };
    static Placement placement(double windowWidth, const QRectF& field);

    // The program's panel, made on first use.
    static AssistantDropdownPanel& shared();

    explicit AssistantDropdownPanel(std::shared_ptr<Clock> clock = Clock::system(), QObject* parent = nullptr);
    ~AssistantDropdownPanel() override;

    void update(QWidget* window, VoiceSession* session, const std::optional<QRect>& field, bool shown);
    void resize(QSize size);
    void refreshBackdrop(QSizeF cardSize);
    void hide();

    // The panel widget; none before the first show.
    QWidget* panel() const { return panel_; }
    // The card it holds; none while hidden.
    AssistantDropdown* card() const { return card_; }
    QWidget* window() const { return window_; }
    QPointF anchor() const { return anchor_; }
    double width() const { return width_; }
    const QImage& backdrop() const { return backdrop_; }
    bool isShown() const { return card_ && panel_ && panel_->isVisible(); }
    // How many cards were built; for the tests of what rebuilds.
    int cardBuilds() const { return cardBuilds_; }

Q_SIGNALS:
    void backdropChanged();

private:
    void setBackdrop(const QImage& backdrop);

    std::shared_ptr<Clock> clock_;
    QPointer<QWidget> panel_;
    QPointer<AssistantDropdown> card_;
    QPointer<VoiceSession> session_;
    double width_ = 0;
    QPointF anchor_;
    QPointer<QWidget> window_;
    QImage backdrop_;
    int cardBuilds_ = 0;
};

} // namespace tarnwick
