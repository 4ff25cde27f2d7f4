/*
 * Surrounds a DualVideoComparison with playback and offset controls and keeps them in step with
 * two sources: the sheet state for mode, swipe, opacity and ranges, and the DualVideo for time,
 * playing and offset. User input is written to one of these, and the changed signals of both run
 * follow(), which reads everything again. The mouse on the picture is caught by an event filter,
 * as the picture is a widget of the comparison. arrangeControls() picks the form of the control
 * row; it runs on resizing and at the end of follow(), because the texts and the Reset button
 * change the width needed.
 */
#include "ui/visualdiff/VisualDiffVideoView.h"

#include "core/theme/ThemeRoles.h"
#include "media/compare/DualVideo.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/media/DualVideoComparison.h"
#include "ui/media/DualVideoView.h"
#include "ui/media/VideoTimeline.h"
#include "ui/visualdiff/VisualDiffCards.h"

#include <QAction>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Mode = VisualDiffSheet::Mode;
using Weight = SheetButtonStyle::Weight;

constexpr int kSymbol = 12;
constexpr int kSymbolButtonWidth = 34;
constexpr int kOffsetWidth = 56;

// A sheet button that shows a symbol instead of a title.
class SymbolButton final : public SheetButton {
public:
    SymbolButton(const QString& symbol, Weight weight) : SheetButton(QString(), weight), symbol_(symbol) {}

    void setSymbol(const QString& symbol)
    {
        symbol_ = symbol;
        // The dynamic property lets the present symbol be read from outside; this class's
        // constructor does not set it, so it appears with the first call.
        setProperty("symbol", symbol);
        update();
    }

    QSize sizeHint() const override { return QSize(kSymbolButtonWidth, int(SheetButtonStyle::kHeight)); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base has to paint first, or its drawing would cover the symbol.
        SheetButton::paintEvent(event);
        QPainter painter(this);
        const QRectF square((width() - kSymbol) / 2.0, (height() - kSymbol) / 2.0, kSymbol, kSymbol);
        SymbolCatalog::paint(painter, square, symbol_, SheetButtonStyle(weight()).foreground());
    }

private:
    QString symbol_;
};

// The player's outline, 1 point inside its rounded edge, over the picture.
class PlayerOutline final : public QWidget {
public:
    // The outline covers the whole picture, so it lets the mouse through to the view, where the
    // event filter waits.
    explicit PlayerOutline(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(VisualDiffCards::outline(), 1));
        const double radius = VisualDiffCards::radius();
        // A pen 1 wide is centred on its path, so moving the path in by 0.5 puts the line on the
        // outermost pixels without cutting it. The radius shrinks by the same 0.5 to keep the
        // curve parallel to the clipped edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
};

// The returned widget owns the layout but has no parent yet; adding it to a parent's layout gives
// it one.
QWidget* row(QLayout* layout)
{
    auto* widget = new QWidget;
    widget->setLayout(layout);
    layout->setContentsMargins(0, 0, 0, 0);
    return widget;
}

} // namespace

// The order of the steps matters: arrangeControls() reads transport_, offsets_, offsetParts_ and
// controls_, so it and follow() are called only after these are set, and the outline exists before
// the filter that resizes it is installed.
VisualDiffVideoView::VisualDiffVideoView(VisualDiff::SheetState& state, DualVideoComparison& comparison,
                                         QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , comparison_(comparison)
    , slider_(new ThemeSlider({[this] { return state_.opacity; },
                               [this](double value) {
                                   // The value is stored before touch(), so whatever touch() sets
                                   // off reads the new opacity.
                                   state_.opacity = value;
                                   state_.touch();
                               }},
                              0, 1, std::nullopt, ThemeSlider::Marks::none(), [](bool) {}, std::nullopt))
    , divider_(new QWidget(&comparison.view()))
    , previous_(new SymbolButton(u"backward.frame"_s, Weight::normal))
    , play_(new SymbolButton(u"play.fill"_s, Weight::primary))
    , next_(new SymbolButton(u"forward.frame"_s, Weight::normal))
    , time_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}))
    , offset_(new ThemeText({.size = 11, .tracking = true}))
    , reset_(new SheetButton(localized(u"Reset"_s), Weight::normal))
    , playAction_(new QAction(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    comparison_.setParent(this);
    column->addWidget(&comparison_, 1);
    // The slider stands between the picture and its time line.
    if (auto* inside = qobject_cast<QVBoxLayout*>(comparison_.layout())) {
        slider_->setFixedWidth(kSliderWidth);
        inside->insertWidget(1, slider_, 0, Qt::AlignLeft);
    }
    divider_->setAttribute(Qt::WA_TransparentForMouseEvents);
    outline_ = new PlayerOutline(&comparison.view());
    divider_->setAutoFillBackground(true);
    comparison_.view().installEventFilter(this);

    previous_->setToolTip(localized(u"Previous frame"_s));
    next_->setToolTip(localized(u"Next frame"_s));
    auto* transport = new QHBoxLayout;
    transport->setSpacing(6);
    for (QWidget* part : std::initializer_list<QWidget*>{previous_, play_, next_, time_})
        transport->addWidget(part, 0, Qt::AlignVCenter);
    transport_ = row(transport);

    auto* offsets = new FlowLayout(6);
    auto* second = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                 localized(u"Second"_s));
    // The texts stand as tall as the buttons, so a wrapped line keeps them
    // centred beside them.
    second->setFixedHeight(int(SheetButtonStyle::kHeight));
    second->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    offsets->addWidget(second);
    // The second steps work from the offset at the time of the click: at 0.25, +1 s asks for 1.25.
    // The f steps pass only a count and a direction, and leave the length of a step to DualVideo.
    const struct {
        QString title;
        std::function<void(DualVideo&)> act;
    } stepTable[] = {
        {u"−1 s"_s, [](DualVideo& video) { video.setOffset(video.offset() - 1); }},
        {u"−1 f"_s, [](DualVideo& video) { video.nudgeOffset(-1); }},
        {u"+1 f"_s, [](DualVideo& video) { video.nudgeOffset(1); }},
        {u"+1 s"_s, [](DualVideo& video) { video.setOffset(video.offset() + 1); }},
    };
    for (const auto& step : stepTable) {
        auto* button = new SheetButton(localized(step.title), Weight::normal);
        // The function is copied into the handler because stepTable ends with the constructor.
        connect(button, &QAbstractButton::clicked, this, [this, act = step.act] { act(comparison_.video()); });
        steps_.append(button);
    }
    offset_->setMinimumWidth(kOffsetWidth);
    offset_->setFixedHeight(int(SheetButtonStyle::kHeight));
    offset_->setAlignment(Qt::AlignCenter);
    offsets->addWidget(steps_[0]);
    offsets->addWidget(steps_[1]);
    offsets->addWidget(offset_);
    offsets->addWidget(steps_[2]);
    offsets->addWidget(steps_[3]);
    offsets->addWidget(reset_);
    offsets_ = row(offsets);
    // arrangeControls() adds up the widths of this list, so a widget added to the flow must be
    // added here too, or the sum comes out short and the line wraps.
    offsetParts_ = {second, steps_[0], steps_[1], offset_, steps_[2], steps_[3], reset_};
    connect(reset_, &QAbstractButton::clicked, this, [this] { comparison_.video().setOffset(0); });

    controls_ = new QBoxLayout(QBoxLayout::LeftToRight);
    controls_->setContentsMargins(0, 0, 0, 0);
    auto* controls = row(controls_);
    controls->setToolTip(localized(u"Shift the second video in time to line the versions up"_s));
    column->addWidget(controls);
    arrangeControls();

    connect(previous_, &QAbstractButton::clicked, this, [this] { comparison_.video().step(-1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { comparison_.video().step(1); });
    // The button triggers the action instead of toggling by itself, so a click and the Space key
    // take one path.
    connect(play_, &QAbstractButton::clicked, playAction_, &QAction::trigger);
    playAction_->setShortcut(QKeySequence(Qt::Key_Space));
    // Space works while the focus is on this view or a widget inside it, and leaves the rest of
    // the window alone. The action takes part in shortcuts only once addAction() has tied it to
    // the view; being its child is not enough.
    playAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(playAction_);
    connect(playAction_, &QAction::triggered, this, &VisualDiffVideoView::togglePlayback);

    connect(&state_, &VisualDiff::SheetState::changed, this, &VisualDiffVideoView::follow);
    connect(&comparison_.video(), &DualVideo::changed, this, &VisualDiffVideoView::follow);
    follow();
}

QString VisualDiffVideoView::offsetLabel(double offset)
{
    // The plus flag writes a sign for zero as well, and asprintf keeps the decimal point whatever
    // the locale: 0.0417 gives "+0.04 s".
    return QString::asprintf("%+.2f s", offset);
}

// The button's symbol is not touched here; follow() takes it from the video.
void VisualDiffVideoView::togglePlayback()
{
    DualVideo& video = comparison_.video();
    if (video.playing())
        video.pause();
    else
        video.play();
}

// Serves both signals without asking what changed. It must not write to the state or the video,
// whose signals would lead back here.
void VisualDiffVideoView::follow()
{
    DualVideoView& view = comparison_.view();
    view.setMode(state_.mode);
    view.setSwipe(state_.swipe);
    view.setOpacity(state_.opacity);
    view.update();
    comparison_.timeline().setRanges(state_.ranges);
    slider_->setVisible(state_.mode == Mode::overlay);
    slider_->update();
    divider_->setVisible(state_.mode == Mode::swipe);
    QPalette accent = divider_->palette();
    accent.setColor(QPalette::Window, Theme::accent());
    divider_->setPalette(accent);
    // The 2-pixel line is centred on the swipe: a view 400 wide at 0.5 puts it at 199, covering
    // pixels 199 and 200. At 0 it starts at -1, so half of it lies outside the view.
    divider_->setGeometry(int(std::round(view.width() * state_.swipe)) - 1, 0, 2, view.height());

    const DualVideo& video = comparison_.video();
    // The member is declared as a SheetButton, but the constructor creates a SymbolButton, which
    // this cast relies on.
    static_cast<SymbolButton*>(play_)->setSymbol(video.playing() ? u"pause.fill"_s : u"play.fill"_s);
    time_->setText(VisualDiff::timeLabel(video.time()) + u" / "_s + VisualDiff::timeLabel(video.duration()));
    offset_->setText(offsetLabel(video.offset()));
    reset_->setVisible(video.offset() != 0);
    // This comes last because the new texts and the visibility of Reset enter the width it
    // measures.
    arrangeControls();
}

bool VisualDiffVideoView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &comparison_.view())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    // Qt sends an ordinary press before the double click, so in the swipe mode the first click has
    // already moved the divider.
    case QEvent::MouseButtonDblClick:
        togglePlayback();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press counts with whichever button; a move counts only while the left button is held,
        // so hovering changes nothing.
        const bool dragging = event->type() == QEvent::MouseButtonPress || (mouse->buttons() & Qt::LeftButton);
        if (state_.mode != Mode::swipe || !dragging)
            return false;
        const double share = mouse->position().x() / comparison_.view().width();
        // During a drag x may lie outside the view: -20 gives 0, and 500 of 400 gives 1. NaN, from
        // 0 ÷ 0 in a view without width, is caught first because clamp would pass it through.
        state_.swipe = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
        state_.touch();
        return true;
    }
    case QEvent::Resize: {
        // The picture is clipped to the rounded shape of the theme's cards.
        QWidget& picture = comparison_.view();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(picture.rect()), VisualDiffCards::radius(), VisualDiffCards::radius());
        // A mask consists of whole pixels and does not follow the size by itself, so it is built
        // again on each resize.
        picture.setMask(QRegion(shape.toFillPolygon().toPolygon()));
        outline_->setGeometry(picture.rect());
        outline_->raise();
        // The divider's place and height depend on the view's size, so they are set again.
        // Returning false then lets the view handle its own resize.
        follow();
        return false;
    }
    default:
        return false;
    }
}

void VisualDiffVideoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeControls();
}

void VisualDiffVideoView::arrangeControls()
{
    // The offset group's width in one line (the flow's own hint assumes a
    // narrower line).
    int offsets = 0;
    for (QWidget* part : std::as_const(offsetParts_)) {
        // isHidden() is used because isVisible() is false for all parts until the window is shown,
        // which would make the sum 0.
        if (!part->isHidden())
            offsets += (offsets > 0 ? 6 : 0) + std::max(part->sizeHint().width(), part->minimumWidth());
    }
    const bool oneLine = transport_->sizeHint().width() + 12 + offsets <= width();
    // In one line the group gets that width; the flow would wrap at its hint.
    offsets_->setMinimumWidth(oneLine ? offsets : 0);
    // The minimum width is refreshed before this return, since it can change while the form stays
    // the same. The count is 0 on the first call, which forces a first arrangement although
    // oneLine_ starts as true.
    if (controls_->count() > 0 && oneLine == oneLine_)
        return;
    oneLine_ = oneLine;
    // takeAt() hands over the layout item; deleting it removes gaps and stretches but leaves the
    // widgets alive to be added again.
    while (controls_->count() > 0)
        delete controls_->takeAt(0);
    if (oneLine) {
        controls_->setDirection(QBoxLayout::LeftToRight);
        // Layout spacing would come on top of the 12 added below, which is all the fitting test
        // counted.
        controls_->setSpacing(0);
        controls_->addWidget(transport_, 0, Qt::AlignVCenter);
        controls_->addSpacing(12);
        controls_->addStretch(1);
        controls_->addWidget(offsets_, 0, Qt::AlignVCenter);
    } else {
        controls_->setDirection(QBoxLayout::TopToBottom);
        controls_->setSpacing(6);
        controls_->addWidget(transport_, 0, Qt::AlignLeft);
        // Without an alignment the group gets the full width, which the flow needs to decide where
        // to wrap.
        controls_->addWidget(offsets_);
    }
}

} // namespace tarnwick
