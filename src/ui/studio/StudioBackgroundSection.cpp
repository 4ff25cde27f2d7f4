/*
 * Builds the controls that choose a studio background and keeps them in step with the model's
 * style. A press on a gradient or the colour writes an edited copy of the style to the model and
 * then restyles; styleChanged leads to follow, which sets rings and rows from the style alone, so
 * the section holds no choice of its own. Pictures are asked for through the sheet's state. A
 * picked colour comes back through a callback and is stored by colourBinding.
 */
#include "ui/studio/StudioBackgroundSection.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/glyphs/GlyphImageCache.h"
#include "ui/kit/ColourWell.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioSwatch.h"
#include "ui/theme/ColorChooser.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {

using namespace Qt::StringLiterals;
using Background = StudioStyle::Background;

namespace {

constexpr double kGlyphSize = 12;
constexpr double kGlyphFill = 0.08;

void paintGradient(QPainter& painter, const QRectF& square, const StudioStyle::Gradient& preset)
{
    QLinearGradient fill(square.topLeft(), square.bottomRight());
    fill.setColorAt(0, StudioBackgroundSection::colourOf(preset.from));
    fill.setColorAt(1, StudioBackgroundSection::colourOf(preset.to));
    painter.fillRect(square, fill);
}

void paintPictureGlyph(QPainter& painter, const QRectF& square)
{
    painter.fillRect(square, DeckColors::at(Theme::text().resolve(), kGlyphFill));
    const QPixmap glyph = Glyphs::image(u"photo"_s, kGlyphSize, Theme::textDim().resolve());
    const QSizeF size(kGlyphSize, kGlyphSize);
    // The target is in points and the source in the pixmap's own pixels, so a denser glyph, say 24
    // pixels wide, still fills 12 points.
    painter.drawPixmap(QRectF(square.center() - QPointF(size.width(), size.height()) / 2, size), glyph,
                       QRectF(glyph.rect()));
}

} // namespace

StudioBackgroundSection::StudioBackgroundSection(StudioSheetState& state, std::shared_ptr<ColorChooser> colours,
                                                 QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , colours_(std::move(colours))
    , colourRow_(new QWidget)
    , well_(new ColourWell([this] { return ThemeColor(state_.model().style().color); }))
    , pictureRow_(new QWidget)
    , pictureName_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()),
                                  .elide = Qt::ElideMiddle}))
    , choose_(new DeckSecondaryButton(u"Choose…"_s, true, [this] { choosePicture(); }))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    for (std::size_t index = 0; index < StudioStyle::gradients.size(); ++index) {
        const StudioStyle::Gradient& preset = StudioStyle::gradients[index];
        // `preset` refers to an entry of the static gradient table, not to a local copy, so the
        // painter may keep the reference after the loop has ended.
        auto* swatch = new StudioSwatch(preset.name, [&preset](QPainter& painter, const QRectF& square) {
            paintGradient(painter, square, preset);
        });
        connect(swatch, &QAbstractButton::clicked, this, [this, index] { selectGradient(qint64(index)); });
        swatches_.append(swatch);
    }
    auto* colour = new StudioSwatch(u"Colour"_s, [this](QPainter& painter, const QRectF& square) {
        painter.fillRect(square, colourOf(state_.model().style().color));
    });
    connect(colour, &QAbstractButton::clicked, this, &StudioBackgroundSection::selectColour);
    // The order of appending is a rule: colourSwatch() takes the entry right after the gradients
    // and pictureSwatch() the last one, while follow() uses a gradient's index as its swatch's.
    // With six presets the colour is entry 6 and the picture entry 7.
    swatches_.append(colour);
    auto* picture = new StudioSwatch(u"Picture"_s, paintPictureGlyph);
    connect(picture, &QAbstractButton::clicked, this, &StudioBackgroundSection::choosePicture);
    swatches_.append(picture);
    for (StudioSwatch* swatch : swatches_)
        row->addWidget(swatch, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    auto* well = new QHBoxLayout(colourRow_);
    well->setContentsMargins(0, 0, 0, 0);
    well->setSpacing(8);
    well->addWidget(new ThemeText({.size = 12}, localized(u"Colour"_s)), 0, Qt::AlignVCenter);
    well->addWidget(well_, 0, Qt::AlignVCenter);
    well->addStretch(1);
    well_->setAccessibleName(localized(u"Colour"_s));
    connect(well_, &QAbstractButton::clicked, this, &StudioBackgroundSection::pickColour);
    column->addWidget(colourRow_);

    auto* file = new QHBoxLayout(pictureRow_);
    file->setContentsMargins(0, 0, 0, 0);
    // With its own width ignored, a long file name cannot widen the row; it gets what the button
    // leaves and is cut in the middle.
    pictureName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    file->addWidget(pictureName_, 1, Qt::AlignVCenter);
    file->addWidget(choose_, 0, Qt::AlignVCenter);
    column->addWidget(pictureRow_);

    connect(&state_.model(), &StudioModel::styleChanged, this, &StudioBackgroundSection::follow);
    // The signal reports later changes only, so the first state is read by hand, once all the
    // widgets that follow() touches exist.
    follow();
}

// Drops whatever lies above the low 24 bits and sets full alpha: 0x12FF8000 becomes 0xFFFF8000, an
// opaque 255, 128, 0.
QColor StudioBackgroundSection::colourOf(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | (rgb & 0xFFFFFF))); }

void StudioBackgroundSection::selectGradient(qint64 index)
{
    StudioModel& model = state_.model();
    StudioStyle style = model.style();
    style.background = Background::gradient;
    // This first change still carries the old index: with gradient 1 stored and 4 pressed, the
    // style passes through gradient 1 before it reaches 4. The restyle waits until both are in.
    model.setStyle(style);
    style.gradient = index;
    model.setStyle(style);
    model.restyle();
}

void StudioBackgroundSection::selectColour()
{
    StudioModel& model = state_.model();
    StudioStyle style = model.style();
    style.background = Background::color;
    model.setStyle(style);
    model.restyle();
}

// Holds the state weakly and not the section, so the binding may outlive both: without the state
// it reads an invalid colour and writes nothing. Each write starts from the style as it is then,
// so other edits made since the binding was built are kept.
StudioStyleBinding<QColor> StudioBackgroundSection::colourBinding()
{
    const QPointer<StudioSheetState> state(&state_);
    return {[state] { return state ? colourOf(state->model().style().color) : QColor(); },
            [state](QColor colour) {
                if (!state)
                    return;
                StudioModel& model = state->model();
                StudioStyle style = model.style();
                style.color = StudioModel::rgb(colour);
                model.setStyle(style);
                model.restyle();
            }};
}

void StudioBackgroundSection::follow()
{
    const StudioStyle& style = state_.model().style();
    for (qsizetype index = 0; index < qsizetype(StudioStyle::gradients.size()); ++index)
        swatches_[index]->setChosen(style.background == Background::gradient && style.gradient == index);
    colourSwatch().setChosen(style.background == Background::color);
    // The swatch paints the stored colour, which can change while its ring stays as it is, so it
    // is repainted in any case.
    colourSwatch().update();
    pictureSwatch().setChosen(style.background == Background::image);
    colourRow_->setVisible(style.background == Background::color);
    well_->update();
    // A picture background without a path still rings its swatch but shows no row; this test also
    // guards the reading of the path below.
    const bool picture = style.background == Background::image && style.imagePath;
    pictureRow_->setVisible(picture);
    pictureName_->setText(picture ? displayName(fileURL(*style.imagePath)) : QString());
}

void StudioBackgroundSection::choosePicture()
{
    // The section goes with its sheet, the state only later; the question
    // is answered whenever the user does.
    state_.chooseBackgroundPicture(window());
}

void StudioBackgroundSection::pickColour()
{
    // The answer may come after the section is gone, hence the weak pointer. An invalid colour
    // leaves the style untouched.
    const QPointer<StudioBackgroundSection> self(this);
    colours_->choose(colourBinding().get(), this, [self](const QColor& picked) {
        if (self && picked.isValid())
            self->colourBinding().set(picked);
    });
}

} // namespace tarnwick
