/*
 * Builds the photo adjustment panel from two tables, one of sliders and one of groups, joined by
 * the group title, and ties each control to a field of the current edit. Values travel in a
 * circle: a control writes through EditWrites, the controller signals the change, and follow
 * brings the whole panel up to date from the edit. Changes made outside the panel arrive by the
 * same signals, so no control needs to know about another.
 */
#include "ui/photoeditor/AdjustPanel.h"

#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/CurveEditor.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/EditWrites.h"
#include "ui/photoeditor/HistogramView.h"
#include "ui/photoeditor/PanelCaption.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// Each row holds group, title, field, lower and upper bound, number format and neutral value. The
// group must equal a title in the constructor's groups, or no slider is made for the row. Sliders
// of a group appear in this order, and the count of 17 has to grow with the table. In printf
// notation an exposure of 1.5 reads "+1.50 EV".
const std::array<AdjustPanel::Slider, 17> AdjustPanel::kSliders{{
    {u"Light", u"Exposure", &PhotoEdit::exposure, -3, 3, u"%+.2f EV", 0},
    {u"Light", u"Brightness", &PhotoEdit::brightness, -1, 1, u"%+.2f", 0},
    {u"Light", u"Contrast", &PhotoEdit::contrast, -1, 1, u"%+.2f", 0},
    {u"Light", u"Highlights", &PhotoEdit::highlights, -1, 1, u"%+.2f", 0},
    {u"Light", u"Shadows", &PhotoEdit::shadows, -1, 1, u"%+.2f", 0},
    {u"Levels", u"Black", &PhotoEdit::black, 0, 0.9, u"%.2f", 0},
    {u"Levels", u"Midtones", &PhotoEdit::gamma, 0.2, 3, u"%.2f", 1},
    {u"Levels", u"White", &PhotoEdit::white, 0.1, 1, u"%.2f", 1},
    {u"Color", u"Temperature", &PhotoEdit::temperature, -1, 1, u"%+.2f", 0},
    {u"Color", u"Tint", &PhotoEdit::tint, -1, 1, u"%+.2f", 0},
    {u"Color", u"Vibrance", &PhotoEdit::vibrance, -1, 1, u"%+.2f", 0},
    {u"Color", u"Saturation", &PhotoEdit::saturation, -1, 1, u"%+.2f", 0},
    {u"Color", u"Hue", &PhotoEdit::hue, -180, 180, u"%+.0f°", 0},
    {u"Detail", u"Sharpen", &PhotoEdit::sharpen, 0, 1, u"%+.2f", 0},
    {u"Detail", u"Noise reduction", &PhotoEdit::noise, 0, 1, u"%+.2f", 0},
    {u"Detail", u"Blur", &PhotoEdit::blur, 0, 1, u"%+.2f", 0},
    {u"Effects", u"Vignette", &PhotoEdit::vignette, 0, 1, u"%+.2f", 0},
}};

namespace {

// One section of the panel. The title is also the key that picks its sliders and extra widgets, so
// it is compared untranslated. A null `on` leaves the section without a switch, as for Size.
struct Group {
    const char16_t* title;
    bool PhotoEdit::*on;
    // The fields the reset puts back, as a fresh edit has them.
    std::function<void(PhotoEdit&, const PhotoEdit&)> reset;
};

// Adding a widget to the holder's layout makes the holder its parent, so the parentless widgets
// passed in are owned from here on. The holder itself still needs a parent from the caller.
QWidget* stacked(QList<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    for (QWidget* widget : widgets)
        stack->addWidget(widget);
    return holder;
}

} // namespace

AdjustPanel::AdjustPanel(PhotoEditorController& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    const Group groups[] = {
        {u"Light", &PhotoEdit::lightOn,
         [](PhotoEdit& e, const PhotoEdit& d) {
             e.exposure = d.exposure, e.brightness = d.brightness, e.contrast = d.contrast,
             e.highlights = d.highlights, e.shadows = d.shadows;
         }},
        {u"Levels", &PhotoEdit::levelsOn,
         [](PhotoEdit& e, const PhotoEdit& d) { e.black = d.black, e.gamma = d.gamma, e.white = d.white; }},
        {u"Curve", &PhotoEdit::curveOn, [](PhotoEdit& e, const PhotoEdit& d) { e.curve = d.curve; }},
        {u"Color", &PhotoEdit::colorOn,
         [](PhotoEdit& e, const PhotoEdit& d) {
             // Each reset names its fields one by one, so a slider added to kSliders must be added
             // to its group's reset too. Black & White is not in that table but is put back with
             // this group.
             e.temperature = d.temperature, e.tint = d.tint, e.vibrance = d.vibrance, e.saturation = d.saturation,
             e.hue = d.hue, e.monochrome = d.monochrome;
         }},
        {u"Detail", &PhotoEdit::detailOn,
         [](PhotoEdit& e, const PhotoEdit& d) { e.sharpen = d.sharpen, e.noise = d.noise, e.blur = d.blur; }},
        {u"Effects", &PhotoEdit::effectsOn, [](PhotoEdit& e, const PhotoEdit& d) { e.vignette = d.vignette; }},
        {u"Size", nullptr, [](PhotoEdit& e, const PhotoEdit& d) { e.longSide = d.longSide; }},
    };

    histogram_ = new HistogramView;
    curve_ = new CurveEditor({[this] { return editor_.edit().curve; },
                              [this](std::vector<double> points) {
                                  EditWrites::write(editor_, &PhotoEdit::curve, std::move(points));
                              }});
    monochrome_ = new SmallCheck(localized(u"Black & White"_s),
                                 {[this] { return editor_.edit().monochrome; },
                                  [this](bool on) { EditWrites::write(editor_, &PhotoEdit::monochrome, on); }});
    QList<AdaptiveChoice::Option> sides;
    for (const int side : kLongSides)
        sides.append({QVariant::fromValue(qint64(side)), QString::number(side) + u" px"_s});
    sides.append({QVariant(), u"Original"_s});
    // An invalid QVariant stands for no long side, here and in the "Original" option, and writing
    // it back clears the field. Sides are wrapped as qint64 in both places, so equal sides give
    // equal values.
    size_ = new AdaptiveChoice({[this] {
                                    const std::optional<std::int64_t>& side = editor_.edit().longSide;
                                    return side ? QVariant::fromValue(qint64(*side)) : QVariant();
                                },
                                [this](const QVariant& value) {
                                    EditWrites::write(editor_, &PhotoEdit::longSide,
                                                      value.isValid() ? std::optional<std::int64_t>(value.toLongLong())
                                                                      : std::optional<std::int64_t>());
                                }},
                               sides, AdaptiveChoice::Wide::segmented);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    for (const Group& group : groups) {
        const QString name = QString::fromUtf16(group.title);
        QList<QWidget*> content;
        // The names tested here must stay equal to the titles in groups; after a renaming on one
        // side only, the widget would never be placed in a section.
        if (name == u"Levels")
            content.append(histogram_);
        if (name == u"Curve")
            content.append(curve_);
        for (const Slider& slider : kSliders) {
            if (name != QString::fromUtf16(slider.group))
                continue;
            auto* made = new EditSlider(QString::fromUtf16(slider.title), EditWrites::number(editor_, slider.field),
                                        slider.lower, slider.upper, QString::fromUtf16(slider.format), slider.neutral);
            sliders_.append({QString::fromUtf16(slider.title), made});
            content.append(made);
        }
        if (name == u"Color")
            content.append(monochrome_);
        if (name == u"Size") {
            content.append(size_);
            content.append(panelCaption(localized(u"Long side when saving"_s)));
        }
        std::optional<EditSection::Binding> on;
        if (group.on)
            on = EditWrites::flag(editor_, group.on);
        // The reset is copied because groups ends with the constructor. It takes its values from a
        // fresh PhotoEdit: resetting Light puts five fields back within one change and leaves
        // lightOn as it is.
        auto* section = new EditSection(name, on,
                                        [this, reset = group.reset] {
                                            EditWrites::change(editor_,
                                                               [&](PhotoEdit& edit) { reset(edit, PhotoEdit()); });
                                        },
                                        stacked(content));
        sections_.append(section);
        stack->addWidget(section);
    }

    // The histogram has its own signal, so both lead to follow. The direct call then fills the
    // panel before either has been sent.
    connect(&editor_, &PhotoEditorController::editChanged, this, &AdjustPanel::follow);
    connect(&editor_, &PhotoEditorController::histogramChanged, this, &AdjustPanel::follow);
    follow();
}

EditSlider* AdjustPanel::slider(const QString& title) const
{
    // Looks for the untranslated title from kSliders, where each occurs once. An unknown title
    // gives a null pointer, which the caller has to expect.
    for (const auto& [name, made] : sliders_) {
        if (name == title)
            return made;
    }
    return nullptr;
}

void AdjustPanel::follow()
{
    const PhotoEdit& edit = editor_.edit();
    for (EditSection* section : std::as_const(sections_))
        section->refresh();
    for (const auto& [name, made] : sliders_)
        made->refresh();
    // Black and white come from the edit, so a move of either Levels slider reaches the histogram
    // view even when the histogram itself is unchanged.
    histogram_->setValues(editor_.histogram(), edit.black, edit.white);
    curve_->update();
    monochrome_->update();
    size_->refresh();
}

} // namespace tarnwick
