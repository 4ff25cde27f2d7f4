/*
 * Builds the controls for the layer at one fixed index and keeps them in step with the edit. Each
 * control reads the layer anew through a closure and writes through PhotoLayerActions; the
 * controller's editChanged then leads to follow, which refreshes the controls. Which controls
 * exist is settled in the constructor by the kind of the layer at that time, so text_ and fill_
 * stay null when their group was not built. No layer pointer is kept between calls, since the edit
 * can change or lose the layer.
 */
#include "ui/photoeditor/LayerInspector.h"

#include "core/theme/Typography.h"
#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "platform/text/Localization.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallCheck.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/ColorSwatches.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/FontPicker.h"
#include "ui/photoeditor/PanelCaption.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

namespace Actions = PhotoLayerActions;
using TextStyle = PhotoLayer::TextStyle;
using ShapeStyle = PhotoLayer::ShapeStyle;

// The layer at the index as the edit holds it now; none once it is gone.
const PhotoLayer* layerAt(const PhotoEditorController& editor, std::size_t index)
{
    // The result points into the edit's own vector, so it must be used at once and not kept across
    // a write.
    const std::vector<PhotoLayer>& layers = editor.edit().layers;
    return index < layers.size() ? &layers[index] : nullptr;
}

template <typename Style>
const Style* styleAt(const PhotoEditorController& editor, std::size_t index)
{
    const PhotoLayer* layer = layerAt(editor, index);
    // Null both when the index is past the end and when the layer there is of another kind, so
    // callers need a single check.
    return layer ? std::get_if<Style>(&layer->kind) : nullptr;
}

} // namespace

LayerInspector::LayerInspector(PhotoEditorController& editor, std::size_t index, const QStringList& families,
                               QWidget* parent)
    : QWidget(parent), editor_(editor), index_(index)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);

    // A number of the layer itself, read live and written as one change.
    auto layerNumber = [this](double PhotoLayer::*field, double neutral) -> EditSlider::Binding {
        // A layer that is gone reads as neutral, so the slider shows, say, opacity 1.00 instead of
        // reaching past the end of the list.
        return {[this, field, neutral] {
                    const PhotoLayer* layer = layerAt(editor_, index_);
                    return layer ? layer->*field : neutral;
                },
                [this, field](double value) {
                    Actions::changeLayer(editor_, index_, [&](PhotoLayer& layer) { layer.*field = value; });
                }};
    };
    opacity_ = new EditSlider(u"Opacity"_s, layerNumber(&PhotoLayer::opacity, 1), 0, 1, u"%.2f"_s, 1);
    QList<AdaptiveChoice::Option> blends;
    // Each option carries the blend as an int inside a QVariant; the getter below must return the
    // same form for the selection to match, and the setter casts it back.
    for (const PhotoLayer::Blend blend : PhotoLayer::Blend::allCases)
        blends.append({QVariant::fromValue(int(blend)), PhotoLayer::Blend(blend).id()});
    blend_ = new AdaptiveChoice(
        {[this] {
             const PhotoLayer* layer = layerAt(editor_, index_);
             return QVariant::fromValue(layer ? int(PhotoLayer::Blend::Value(layer->blend)) : int(PhotoLayer::Blend::normal));
         },
         [this](const QVariant& value) {
             const auto blend = PhotoLayer::Blend::Value(value.toInt());
             Actions::changeLayer(editor_, index_, [blend](PhotoLayer& layer) { layer.blend = blend; });
         }},
        blends, AdaptiveChoice::Wide::segmented);
    rotation_ = new EditSlider(u"Rotation"_s, layerNumber(&PhotoLayer::rotation, 0), -180, 180, u"%+.0f°"_s, 0);
    stack->addWidget(opacity_);
    stack->addWidget(blend_);
    stack->addWidget(rotation_);

    // Used only to choose which groups to build; the closures look the layer up again by index_.
    const PhotoLayer* layer = layerAt(editor_, index_);
    // Copied into the closure of each text control, so it captures only this and stays usable
    // after the constructor returns.
    auto textChange = [this](std::function<void(TextStyle&)> change) {
        Actions::applyTextStyle(editor_, index_, change);
    };
    auto shapeChange = [this](std::function<void(ShapeStyle&)> change) {
        Actions::applyShapeStyle(editor_, index_, change);
    };
    if (layer && std::holds_alternative<TextStyle>(layer->kind)) {
        text_ = new QLineEdit;
        text_->setPlaceholderText(localized(u"Text"_s));
        text_->setFont(Typography::contentFont(13));
        // textEdited is emitted for the user's typing but not for setText, so the text that follow
        // puts in is not written back as a new change.
        connect(text_, &QLineEdit::textEdited, this,
                [textChange](const QString& typed) { textChange([&](TextStyle& style) { style.text = typed; }); });
        size_ = new EditSlider(u"Size"_s,
                               {[this] {
                                    const TextStyle* style = styleAt<TextStyle>(editor_, index_);
                                    // The fallback equals the neutral value passed below, so
                                    // without a text style the size reads 96 and its title is dim.
                                    return style ? style->size : 96;
                                },
                                [textChange](double size) { textChange([&](TextStyle& style) { style.size = size; }); }},
                               8, 600, u"%.0f px"_s, 96);
        font_ = new FontPicker(
            [this] {
                const TextStyle* style = styleAt<TextStyle>(editor_, index_);
                return style ? style->font : QString();
            },
            [textChange](const QString& family) { textChange([&](TextStyle& style) { style.font = family; }); },
            families);
        bold_ = new SmallCheck(localized(u"Bold"_s),
                               {[this] {
                                    const TextStyle* style = styleAt<TextStyle>(editor_, index_);
                                    return style && style->bold;
                                },
                                [textChange](bool on) { textChange([&](TextStyle& style) { style.bold = on; }); }});
        textColors_ = new ColorSwatches(
            false,
            [this] {
                const TextStyle* style = styleAt<TextStyle>(editor_, index_);
                return style ? ColorSwatches::Color(style->colorHex) : std::nullopt;
            },
            [textChange](ColorSwatches::Color color) {
                // The text row offers no "None"; white stands for it.
                textChange([&](TextStyle& style) { style.colorHex = color.value_or(0xFFFFFF); });
            });
        for (QWidget* control : std::initializer_list<QWidget*>{text_, size_, font_, bold_, textColors_})
            stack->addWidget(control);
    }
    if (layer && std::holds_alternative<ShapeStyle>(layer->kind)) {
        // Takes a pointer to the field, so that fill and outline share one reader. An empty result
        // means either no colour or no shape at this index.
        auto colorOf = [this](std::optional<std::uint32_t> ShapeStyle::*field) {
            return [this, field] {
                const ShapeStyle* style = styleAt<ShapeStyle>(editor_, index_);
                return style ? style->*field : std::nullopt;
            };
        };
        // An empty colour is stored as it is and means no fill; the outline below works alike. The
        // text colour above differs in that it always stores a number.
        fill_ = new ColorSwatches(true, colorOf(&ShapeStyle::fillHex), [shapeChange](ColorSwatches::Color color) {
            shapeChange([&](ShapeStyle& style) { style.fillHex = color; });
        });
        outline_ = new ColorSwatches(true, colorOf(&ShapeStyle::strokeHex), [shapeChange](ColorSwatches::Color color) {
            shapeChange([&](ShapeStyle& style) { style.strokeHex = color; });
        });
        // The counterpart of layerNumber for fields of the shape style, with the same fallback to
        // neutral.
        auto shapeNumber = [this, shapeChange](double ShapeStyle::*field, double neutral) -> EditSlider::Binding {
            return {[this, field, neutral] {
                        const ShapeStyle* style = styleAt<ShapeStyle>(editor_, index_);
                        return style ? style->*field : neutral;
                    },
                    [shapeChange, field](double value) {
                        shapeChange([&](ShapeStyle& style) { style.*field = value; });
                    }};
        };
        // Built even when the shape has no outline; follow decides whether it shows, so turning
        // the outline on later needs no new control.
        outlineWidth_ =
            new EditSlider(u"Outline width"_s, shapeNumber(&ShapeStyle::strokeWidth, 8), 1, 80, u"%.0f px"_s, 8);
        corners_ = new EditSlider(u"Corners"_s, shapeNumber(&ShapeStyle::corner, 0), 0, 400, u"%.0f px"_s, 0);
        stack->addWidget(panelCaption(localized(u"Fill"_s)));
        stack->addWidget(fill_);
        stack->addWidget(panelCaption(localized(u"Outline"_s)));
        stack->addWidget(outline_);
        stack->addWidget(outlineWidth_);
        stack->addWidget(corners_);
    }
    // Made for every kind of layer, with follow showing it only while there is a mask.
    removeMask_ = new SheetButton(localized(u"Remove Mask"_s), SheetButtonStyle::Weight::normal);
    connect(removeMask_, &QAbstractButton::clicked, this, [this] { Actions::removeMask(editor_, index_); });
    stack->addWidget(removeMask_, 0, Qt::AlignLeft);

    // Connected once the controls exist, because follow uses opacity_, blend_, rotation_ and
    // removeMask_ without a null check.
    connect(&editor_, &PhotoEditorController::editChanged, this, &LayerInspector::follow);
    follow();
}

void LayerInspector::follow()
{
    const PhotoLayer* layer = layerAt(editor_, index_);
    opacity_->refresh();
    blend_->refresh();
    rotation_->refresh();
    // Both conditions are needed, as another layer may have moved to this index. If a text layer
    // at 0 swaps places with a shape, the style here is null and the text controls are skipped;
    // the shape branch is skipped as well, because fill_ was never made.
    if (const TextStyle* style = styleAt<TextStyle>(editor_, index_); style && text_) {
        // Only a change made elsewhere (an undo) is shown: what is being
        // typed is the style already, cursor and all.
        if (text_->text() != style->text)
            text_->setText(style->text);
        size_->refresh();
        font_->refresh();
        bold_->update();
        textColors_->refresh();
    }
    if (const ShapeStyle* style = styleAt<ShapeStyle>(editor_, index_); style && fill_) {
        fill_->refresh();
        outline_->refresh();
        // A width means nothing without an outline colour, so the slider is hidden until one is
        // set. Its stored width is left alone.
        outlineWidth_->setVisible(style->strokeHex.has_value());
        outlineWidth_->refresh();
        // An ellipse has no corners to round.
        corners_->setVisible(!style->ellipse);
        corners_->refresh();
    }
    // A layer that is gone hides the button too, and the null check has to come before maskID is
    // read.
    removeMask_->setVisible(layer && layer->maskID);
}

} // namespace tarnwick
