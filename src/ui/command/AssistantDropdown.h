#pragma once

#include "platform/time/Clock.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <memory>

namespace tarnwick {

class AssistantPhaseView;
class ModuleEdge;
class VoiceSession;

// The assistant's floating card: the session's phase view exactly `width`
// wide and as tall as its content up to 320 points, on a background, with a
// border and a shadow or lit volume painted inside a padding of 16 points
// on every side (none on flat themes), in the resolved theme's look:
// - background: on glass themes the panel's backdrop (the window's glass
//   picture under the card) or, while there is none, the raised colour at
//   90%, and over it the flat fill (flat) or the island glass colour; on
//   other themes the toolbar fill;
// - border: none in the light scheme or on flat themes; the module edge on
//   dark glass; else a 1-point line from the island edge's top colour to
//   its bottom colour;
// - the lit volume in the light scheme (not flat), else a shadow: clear on
//   flat themes, black at 28%, 10 soft, 4 down on glass, the island shadow,
//   2.5 soft, 1 down otherwise.
// Corners: 14 instrument, 8 teenage, 10 otherwise. It reports its size,
// padding included, whenever that changes. It keeps no state beyond the
// backdrop, and an equal backdrop repaints nothing. Main thread.
class AssistantDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMostHeight = 320;

    enum class Border { none, moduleEdge, gradientLine };
    struct Shadow {
        QColor color;
        double radius;
        double offset;
    };

    static int padding();
    static double radius();
    static Border border(bool dark);
    // The drop shadow; none where the lit volume stands instead.
    static std::optional<Shadow> shadow(bool dark);

    AssistantDropdown(VoiceSession& session, double width, std::shared_ptr<Clock> clock = Clock::system(),
                      QWidget* parent = nullptr);
    ~AssistantDropdown() override;

    AssistantPhaseView& phaseView() const { return *view_; }
    double cardWidth() const { return width_; }
    // The card's rectangle inside the widget (the padding around it).
    QRect cardRect() const;
    const QImage& backdrop() const { return backdrop_; }
    void setBackdrop(const QImage& backdrop);
    int paints() const { return paints_; }
    // Whether the module edge lies over the card now.
    bool showsModuleEdge() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The card's size with its padding.
    void sizeChanged(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    double width_;
    AssistantPhaseView* view_;
    ModuleEdge* edge_;
    QImage backdrop_;
    QSize reported_;
    int paints_ = 0;
};

} // namespace tarnwick
