/*
 * Compares the starred fonts on one page, either as samples one under another or as coloured
 * layers on top of each other. The library and the manager's state are the source of truth: their
 * signals lead to rebuild(), which replaces the whole page, to showSize(), which only resizes what
 * is there, or to showLook(), which only recolours. Buttons and zoom gestures write to the library
 * or the state and let those signals bring the change back. With fewer than two starred fonts an
 * empty state takes the page's place.
 */
#include "ui/fonts/FontCompareView.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/fonts/CompareLayers.h"
#include "ui/fonts/FaceSample.h"
#include "ui/fonts/FamilyPainting.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorDot.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/theme/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kLeastPinch = 0.01;
// A wheel notch (120 units) zooms by 20 %.
constexpr double kWheelBase = 1.2;

using FamilyPainting::captionStyle;

// A plain widget paints its palette's window colour only when it fills its background
// automatically, so both are set. The colour is a fixed value and has to be set again when the
// theme changes.
void paintBackground(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

FontCompareView::FontCompareView(FontManagerState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , stack_(new QStackedLayout(this))
    , empty_(new ToolEmptyState(
          QStringLiteral("star"), localized(QStringLiteral("Star two or more fonts to compare")),
          localized(QStringLiteral("Click ☆ next to a font in the list — or next to each style inside a family — "
                                   "your fonts or Google Fonts. Stars stay until you clear them.")),
          this))
    , content_(new QWidget(this))
    , area_(new QScrollArea(content_))
{
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(true);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A scroll area gets its wheel and gesture events on the viewport, so that is where they are
    // caught.
    area_->viewport()->installEventFilter(this);
    column->addWidget(area_, 1);
    stack_->addWidget(empty_);
    stack_->addWidget(content_);

    FontLibrary& library = state_.library();
    // Changes of the stars, the families or the layout can alter which widgets are needed, so they
    // rebuild. A size change happens many times during one zoom and takes the cheaper path, which
    // keeps the page and its widgets.
    connect(&library, &FontLibrary::stateChanged, this, [this] { rebuild(); });
    connect(&library, &FontLibrary::familiesChanged, this, [this] { rebuild(); });
    connect(&state_, &FontManagerState::compareOverlayChanged, this, [this] { rebuild(); });
    connect(&state_, &FontManagerState::compareSizeChanged, this, [this] { showSize(); });
    connect(&state_, &FontManagerState::lightPreviewChanged, this, [this] { rebuild(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    rebuild();
}

QString FontCompareView::countLine(qsizetype styles)
{
    return localizedNumbers(QStringLiteral("%lld styles · zoom with the size slider or pinch"), {qint64(styles)});
}

bool FontCompareView::showsEmptyState() const { return stack_->currentWidget() == empty_; }

// Empty unless the overlay is showing, since only then are there layers.
QList<QColor> FontCompareView::layerColors() const
{
    QList<QColor> colors;
    if (layers_)
        for (const CompareLayers::Layer& layer : layers_->layers())
            colors.append(layer.color);
    return colors;
}

QList<QAbstractButton*> FontCompareView::removeButtons() const { return removes_; }

QColor FontCompareView::sampleInk() const { return state_.previewInk(); }

QColor FontCompareView::dimInk() const { return state_.dimInk(); }

QColor FontCompareView::areaColor() const { return state_.previewSurface(); }

QWidget* FontCompareView::makeHeader()
{
    auto* header = new QWidget(content_);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(10);
    // The control reads and writes the state through these two closures, with 0 for stacked and 1
    // for overlay. Choosing a segment does not touch the page itself; the state's signal does.
    layouts_ = new SegmentedChoice(
        {localized(QStringLiteral("Stacked")), localized(QStringLiteral("Overlay"))},
        {[this] { return state_.compareOverlay() ? 1 : 0; }, [this](int index) { state_.setCompareOverlay(index == 1); }},
        header);
    row->addWidget(layouts_, 0, Qt::AlignVCenter);
    count_ = new ThemeText(captionStyle([] { return Theme::textDim().resolve(); }), QString(), header);
    row->addWidget(count_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    clear_ = new SheetButton(localized(QStringLiteral("Clear Stars")), SheetButtonStyle::Weight::normal, header);
    connect(clear_, &QAbstractButton::clicked, this, [this] { state_.library().clearFavorites(); });
    row->addWidget(clear_, 0, Qt::AlignVCenter);
    paintBackground(*header, Theme::elevated().resolve());
    // The header is the connection's context, so the closure is never called once the header is
    // gone.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, header,
            [header] { paintBackground(*header, Theme::elevated().resolve()); });
    return header;
}

// Used for both layouts. Each caption adds its button to removes_, which rebuild() empties first,
// so the list holds the buttons of the current page in the order of the faces.
QWidget* FontCompareView::makeCaption(const FontFace& face, QWidget* parent)
{
    auto* caption = new QWidget(parent);
    auto* row = new QHBoxLayout(caption);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* remove = new SymbolButton(QStringLiteral("star.fill"), 10, [] { return Theme::signalYellow(); }, caption);
    remove->setHelp(localized(QStringLiteral("Remove from Compare")));
    // The face is captured by value, because the list it came from is replaced by every rebuild.
    connect(remove, &QAbstractButton::clicked, this, [this, face] { state_.library().unstar(face); });
    removes_.append(remove);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    row->addWidget(new ThemeText(captionStyle([this] { return dimInk(); }), face.family + QStringLiteral(" — ") + face.style, caption), 0,
                   Qt::AlignVCenter);
    return caption;
}

// Throws the old page away and makes a new one from the library's starred faces. The order
// matters: the pointers into the old page are cleared before it goes, and the colours are set
// last, when the new page is in place.
void FontCompareView::rebuild()
{
    FontLibrary& library = state_.library();
    const QList<FontFace> starred = library.starredFaces();
    faces_ = starred;
    samples_.clear();
    removes_.clear();
    layers_ = nullptr;
    // The page is deleted later and not at once, because a rebuild can run inside the click of a
    // star button that sits on it. On the first call there is no page to take.
    if (QWidget* old = area_->takeWidget())
        old->deleteLater();
    // One font has nothing to be compared with. The early return leaves the area without a page,
    // which showLook() allows for.
    if (starred.size() < 2) {
        stack_->setCurrentWidget(empty_);
        showLook();
        return;
    }
    stack_->setCurrentWidget(content_);
    count_->setText(countLine(starred.size()));

    // Made without a parent; the scroll area takes ownership in setWidget() below.
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(column);
    // Takes up the spare width so that the samples stay at the left.
    outer->addStretch(1);
    if (!state_.compareOverlay()) {
        column->setSpacing(18);
        for (const FontFace& face : starred) {
            auto* entry = new QVBoxLayout;
            entry->setSpacing(2);
            entry->addWidget(makeCaption(face, page), 0, Qt::AlignLeft);
            auto* sample = new FaceSample(library, face, state_.compareText(), state_.compareSize(), page);
            sample->setInk([this] { return sampleInk(); });
            samples_.append(sample);
            entry->addWidget(sample, 0, Qt::AlignLeft);
            column->addLayout(entry);
        }
    } else {
        column->setSpacing(14);
        auto* legend = new QWidget(page);
        auto* flow = new FlowLayout(12, legend);
        for (qsizetype i = 0; i < starred.size(); ++i) {
            auto* item = new QWidget(legend);
            auto* row = new QHBoxLayout(item);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(5);
            // The dot and the layer built in showSize() take their colour from the same index,
            // which is what ties a legend entry to its layer.
            row->addWidget(new ColorDot(9, FontManagerState::paletteColor(i), item), 0, Qt::AlignVCenter);
            row->addWidget(makeCaption(starred[i], item), 0, Qt::AlignVCenter);
            flow->addWidget(item);
        }
        column->addWidget(legend);
        layers_ = new CompareLayers(page);
        column->addWidget(layers_, 0, Qt::AlignLeft);
        // The new layers widget is still empty, and this fills it with the faces at the current
        // size.
        showSize();
    }
    column->addStretch(1);
    area_->setWidget(page);
    showLook();
}

// Stacked samples are told their new size one by one. The overlay gets a complete new list of
// layers, since each one carries a font made for one size. On an empty page both parts do nothing.
void FontCompareView::showSize()
{
    for (FaceSample* sample : std::as_const(samples_))
        sample->setSize(state_.compareSize());
    if (!layers_)
        return;
    QList<CompareLayers::Layer> layers;
    // Relies on faces_ being the list the legend was built from. At an opacity of 0.7 the lower
    // layers still show through the upper ones.
    for (qsizetype i = 0; i < faces_.size(); ++i)
        layers.append({FaceSample::sampleFont(state_.library(), faces_[i], state_.compareSize()),
                       withOpacity(FontManagerState::paletteColor(i), 0.7)});
    layers_->setLayers(state_.compareText(), layers);
}

// Covers the empty state and the page alike, whichever is showing, so that switching between them
// needs no recolouring.
void FontCompareView::showLook()
{
    paintBackground(*empty_, areaColor());
    // On the light preview's white the empty state is drawn dark too.
    ThemeText::Style title = empty_->title().style();
    // Only the ink is replaced in a copy of the style, so the title keeps its font. The closure
    // asks for the ink when it is called and so follows the state.
    title.ink = [this] { return sampleInk(); };
    empty_->title().setStyle(title);
    ThemeText::Style description = empty_->description().style();
    description.ink = [this] { return dimInk(); };
    empty_->description().setStyle(description);
    // The symbol takes a colour and not a closure, so it has to be given again at every change of
    // look.
    empty_->symbol().setInk(dimInk());
    paintBackground(*area_->viewport(), areaColor());
    if (QWidget* page = area_->widget())
        paintBackground(*page, areaColor());
    for (FaceSample* sample : std::as_const(samples_))
        sample->setInk([this] { return sampleInk(); });
}

// Turns pinches and Ctrl with the wheel into zooming. Returning true keeps the event from the
// scroll area, so the page does not scroll while it zooms; false lets it through as usual.
bool FontCompareView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != area_->viewport())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            pinch_ = 1;
            pinchRecognized_ = false;
            return true;
        case Qt::ZoomNativeGesture:
            // Each event brings only its own small step, and these multiply into the scale since
            // the pinch began. Three steps of 0.004 give 1.004, 1.008 and 1.012; only the third
            // passes the threshold, and the state is then given the full 1.012.
            pinch_ *= 1 + gesture->value();
            // A pinch starts once its scale has moved by a hundredth.
            pinchRecognized_ = pinchRecognized_ || std::abs(pinch_ - 1) >= kLeastPinch;
            // Once recognised, a pinch stays so until it ends, so pinching back to about 1 is
            // still passed on and can undo the zoom.
            if (pinchRecognized_)
                state_.zoomChanged(pinch_);
            return true;
        case Qt::EndNativeGesture:
            // Sent even if the pinch was never recognised, so the state must accept an end without
            // a change before it.
            state_.zoomEnded();
            pinch_ = 1;
            pinchRecognized_ = false;
            return true;
        default: return false;
        }
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Without Ctrl the wheel belongs to the scroll area and scrolls the page.
        if (!(wheel->modifiers() & Qt::ControlModifier))
            return false;
        // Each turn of the wheel is a pinch of its own.
        state_.zoomChanged(std::pow(kWheelBase, wheel->angleDelta().y() / 120.0));
        // Ending at once lets the next turn start from the size this one reached. One notch up
        // scales by 1.2, one down by about 0.83, and half a notch, 60 units, by about 1.095.
        state_.zoomEnded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarnwick
