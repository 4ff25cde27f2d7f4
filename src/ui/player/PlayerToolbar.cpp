/*
 * Lays out one row of controls that write the player's settings and follow them. A control's
 * handler calls a setter on the player or the view; the player's change signals lead back to
 * refreshFrame, for what depends on the frame at the playhead, or to refreshSettings, for the
 * rest. The sliders and the channel segments get functions that read the player, while the
 * pickers, texts and switches are handed their values. fitRow decides what is visible, on every
 * resize and at the end of every frame refresh.
 */
#include "ui/player/PlayerToolbar.h"

#include "core/theme/ThemeRoles.h"
#include "media/player/SequencePlayer.h"
#include "platform/text/Localization.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/chrome/WindowLights.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/player/CompareMenu.h"
#include "ui/player/PlayerButtons.h"
#include "ui/player/PlayerView.h"
#include "ui/theme/SegmentedChoice.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace tarnwick {

namespace {

// A value beside its slider that a double click sets back to neutral.
class ResettingValue : public ThemeText {
public:
    ResettingValue(std::function<void()> reset, int width, QWidget* parent)
        : ThemeText({.size = 11, .face = Face::interface, .tracking = true}, {}, parent), reset_(std::move(reset))
    {
        // A fixed width keeps the row from shifting as the digits change.
        setFixedWidth(width);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

protected:
    // Only the callback runs; the text is not touched here. It follows when the player's change
    // signal reaches refreshSettings.
    void mouseDoubleClickEvent(QMouseEvent*) override { reset_(); }

private:
    std::function<void()> reset_;
};

ThemeText* dimText(double size, const QString& text, QWidget* parent)
{
    // The ink is a function and not a colour, so the dim text colour is looked up when it is
    // called instead of being frozen at construction.
    return new ThemeText(
        {.size = size, .face = ThemeText::Face::interface, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
        text, parent);
}

QWidget* sliderRow(ThemeText* label, ThemeSlider* slider, ThemeText* value, QWidget* parent)
{
    auto* control = new QWidget(parent);
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // 130 wide where the row has room; narrower windows take from the
    // sliders before anything is cut.
    slider->setMinimumWidth(60);
    slider->setMaximumWidth(130);
    row->addWidget(label);
    row->addWidget(slider);
    row->addWidget(value);
    return control;
}

// The position in allChannelViews, the list the segments are built from. A channel that is not in
// it gives the list's size, one past the last segment.
int channelIndex(SequencePlayer::ChannelView channel)
{
    const auto& all = SequencePlayer::allChannelViews();
    return int(std::find(all.begin(), all.end(), channel) - all.begin());
}

} // namespace

PlayerToolbar::PlayerToolbar(PlayerView& view, WindowActions actions, QWidget* parent)
    : QWidget(parent), view_(view), player_(view.player())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12 + 7, 0, 12, 0);
    row->setSpacing(10);

    lights_ = new WindowLights(std::move(actions.close), std::move(actions.minimize), std::move(actions.zoom), this);
    row->addWidget(lights_);
    row->addSpacing(14);
    // The name is the files', shown as it is.
    title_ = new ThemeText({.size = 13, .weight = QFont::DemiBold, .tracking = true, .elide = Qt::ElideMiddle},
                           player_.sequence().displayName(), this);
    title_->setMinimumWidth(100);
    row->addWidget(title_);
    size_ = dimText(11, {}, this);
    exr_ = dimText(11, {}, this);
    // The compression gives way first when the row is short.
    ThemeText::Style compression = exr_->style();
    compression.elide = Qt::ElideRight;
    exr_->setStyle(compression);
    row->addWidget(size_);
    row->addWidget(exr_);
    auto* drag = new WindowDragArea(this);
    drag->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The only stretch factor in the row: spare width goes to the drag area, which pushes the
    // controls after it to the right end.
    row->addWidget(drag, 1);

    // Starts without options; refreshFrame fills them in and shows the picker once a frame with a
    // choice of layers is decoded.
    layer_ = new ThemedPicker({}, player_.layer(), this);
    layer_->setFieldWidth(140);
    connect(layer_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { player_.setLayer(value.toString()); });
    row->addWidget(layer_);

    QStringList segments;
    for (SequencePlayer::ChannelView channel : SequencePlayer::allChannelViews())
        segments.append(SequencePlayer::rawValue(channel));
    // Reading and writing both go through the list that named the segments, so an index means the
    // same channel in either direction. An index outside the list is ignored.
    channels_ = new SegmentedChoice(segments,
                                    {[this] { return channelIndex(player_.channel()); },
                                     [this](int index) {
                                         const auto& all = SequencePlayer::allChannelViews();
                                         if (index >= 0 && index < int(all.size()))
                                             player_.setChannel(all[std::size_t(index)]);
                                     }},
                                    this);
    channels_->setAccessibleName(localized(QStringLiteral("Channel")));
    // As wide as its titles: a narrower row would cut the last one.
    channels_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(channels_);
    QWidget* exposure = exposureControl();
    QWidget* gamma = gammaControl();
    row->addWidget(exposure);
    row->addWidget(gamma);

    QList<ThemedPicker::Option> transforms;
    for (SequencePlayer::DisplayTransform transform : SequencePlayer::allTransforms())
        transforms.append({int(transform), SequencePlayer::rawValue(transform)});
    // The enum travels as an int, in the options and in the selection, and the handler casts it
    // back. refreshSettings has to use the same int to find the option.
    transform_ = new ThemedPicker(transforms, int(player_.transform()), this);
    transform_->setFieldWidth(110);
    connect(transform_, &ThemedPicker::selectionChanged, this, [this](const QVariant& value) {
        player_.setTransform(SequencePlayer::DisplayTransform(value.toInt()));
    });
    row->addWidget(transform_);

    compare_ = new CompareMenu(player_, this);
    row->addWidget(compare_);

    fit_ = PlayerButtons::symbol(QStringLiteral("arrow.down.right.and.arrow.up.left"), QStringLiteral("Fit (F)"), this);
    connect(fit_, &QToolButton::clicked, this, [this] { view_.fit(); });
    actualSize_ = PlayerButtons::titled(QStringLiteral("1:1"), QStringLiteral("Actual size (1)"), this);
    connect(actualSize_, &QToolButton::clicked, this, [this] { view_.actualSize(); });
    hud_ = PlayerButtons::symbol(QStringLiteral("info.circle"), QStringLiteral("HUD (H)"), this);
    hud_->setCheckable(true);
    connect(hud_, &QToolButton::toggled, this, [this](bool on) { player_.setShowHUD(on); });
    histogram_ = PlayerButtons::symbol(QStringLiteral("chart.bar"), QStringLiteral("Histogram"), this);
    histogram_->setCheckable(true);
    connect(histogram_, &QToolButton::toggled, this, [this](bool on) { player_.setShowHistogram(on); });
    for (QToolButton* button : {fit_, actualSize_, hud_, histogram_})
        row->addWidget(button);

    connect(&player_, &SequencePlayer::sequenceChanged, this,
            [this] { title_->setText(player_.sequence().displayName()); });
    // The playhead may reach a frame before it is decoded, so a cache change has to refresh the
    // row as well as a change of index.
    for (auto changed : {&SequencePlayer::indexChanged, &SequencePlayer::cacheChanged, &SequencePlayer::layerChanged})
        connect(&player_, changed, this, &PlayerToolbar::refreshFrame);
    for (auto changed : {&SequencePlayer::channelChanged, &SequencePlayer::exposureChanged,
                         &SequencePlayer::gammaChanged, &SequencePlayer::transformChanged,
                         &SequencePlayer::showHUDChanged, &SequencePlayer::showHistogramChanged})
        connect(&player_, changed, this, &PlayerToolbar::refreshSettings);
    // The channels have their keys; the layers have none.
    droppable_ = {exr_, size_, gamma, exposure, transform_, channels_};
    // These come last because they use the controls made above, and refreshFrame ends in fitRow,
    // which walks droppable_.
    refreshFrame();
    refreshSettings();
}

void PlayerToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

// Starts by showing everything wanted, so that a row that has grown wider gets back what it lost.
// Then it hides one item at a time and measures again. If the row needs 1000 in a width of 900 and
// hiding the compression brings it to 930, the next item goes too. Once the list is used up
// nothing more is hidden.
void PlayerToolbar::fitRow()
{
    const FramePtr frame = player_.cache().value(player_.index());
    // In the order of droppable_: the compression, the size, then the four controls that are
    // wanted whatever the frame. The loop indexes both lists together, so an item added or moved
    // in one needs the same in the other.
    const QList<bool> wanted{frame && frame->exr(), bool(frame), true, true, true, true};
    for (qsizetype i = 0; i < droppable_.size(); ++i)
        droppable_[i]->setVisible(wanted[i]);
    // Settles the layout at once instead of at the next layout event, so the minimum width
    // measured below counts the items as they are shown now. The same holds after each hide.
    layout()->activate();
    for (QWidget* item : droppable_) {
        if (layout()->minimumSize().width() <= width())
            break;
        item->hide();
        layout()->activate();
    }
}

QWidget* PlayerToolbar::exposureControl()
{
    exposure_ = new ThemeSlider({[this] { return player_.exposure(); }, [this](double v) { player_.setExposure(v); }},
                                -kExposureLimit, kExposureLimit, std::nullopt, ThemeSlider::Marks::none(), {},
                                std::nullopt, this);
    // Writes to the player and not to the slider: the change signal then updates both the slider
    // and this text.
    exposureValue_ = new ResettingValue([this] { player_.setExposure(0); }, 34, this);
    return sliderRow(dimText(10, localized(QStringLiteral("EV")), this), exposure_, exposureValue_, this);
}

QWidget* PlayerToolbar::gammaControl()
{
    gamma_ = new ThemeSlider({[this] { return player_.gamma(); }, [this](double v) { player_.setGamma(v); }},
                             kGammaLower, kGammaUpper, std::nullopt, ThemeSlider::Marks::none(), {}, std::nullopt,
                             this);
    // 30 would cut the first digit in the tracked face.
    gammaValue_ = new ResettingValue([this] { player_.setGamma(1); }, 34, this);
    return sliderRow(dimText(10, localized(QStringLiteral("γ")), this), gamma_, gammaValue_, this);
}

QList<ThemedPicker::Option> PlayerToolbar::layerChoices(const Frame& frame)
{
    QList<ThemedPicker::Option> choices;
    if (!frame.exr())
        return choices;
    const QStringList layers = frame.exr()->layers();
    // One layer leaves nothing to choose. The empty list is also what makes refreshFrame hide the
    // picker.
    if (layers.size() < 2)
        return choices;
    // Only the title is replaced for the layer without a name; the option's value stays the name
    // the file gave, since that is what setLayer receives.
    for (const QString& layer : layers)
        choices.append({layer, layer.isEmpty() ? QStringLiteral("RGBA") : layer});
    return choices;
}

QString PlayerToolbar::sizeText(const Frame& frame)
{
    return localizedNumbers(QStringLiteral("%lld×%lld"), {frame.width(), frame.height()});
}

QString PlayerToolbar::exrText(const Frame& frame)
{
    const auto& exr = frame.exr();
    return exr ? exr->compression + QStringLiteral(" · ") + exr->decoder : QString();
}

QString PlayerToolbar::exposureText(double exposure)
{
    // The sign is written for positive values too: 2.5 gives "+2.5".
    return QString::asprintf("%+.1f", exposure);
}

QString PlayerToolbar::gammaText(double gamma)
{
    return QString::asprintf("%.2f", gamma);
}

void PlayerToolbar::refreshFrame()
{
    const FramePtr frame = player_.cache().value(player_.index());
    // Without a decoded frame the old texts stay in the labels, but fitRow hides both, so they are
    // not seen.
    if (frame) {
        size_->setText(sizeText(*frame));
        exr_->setText(exrText(*frame));
    }
    const QList<ThemedPicker::Option> layers = frame ? layerChoices(*frame) : QList<ThemedPicker::Option>();
    if (!layers.isEmpty()) {
        // The options go in before the selection, so the player's layer is looked for among the
        // current frame's layers.
        layer_->setOptions(layers);
        layer_->setSelection(player_.layer());
    }
    layer_->setVisible(!layers.isEmpty());
    // Has to follow the picker's change of visibility, as the picker takes width from the row
    // without being one of the items that can be dropped.
    fitRow();
}

void PlayerToolbar::refreshSettings()
{
    channels_->update();
    exposure_->update();
    gamma_->update();
    exposureValue_->setText(exposureText(player_.exposure()));
    gammaValue_->setText(gammaText(player_.gamma()));
    transform_->setSelection(int(player_.transform()));
    // Changing the check mark emits toggled, whose handler then hands the player the value it
    // already has.
    hud_->setChecked(player_.showHUD());
    histogram_->setChecked(player_.showHistogram());
}

} // namespace tarnwick
