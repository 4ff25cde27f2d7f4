/*
 * Builds the controls for turning, flipping, straightening and cropping, and writes their values
 * to the controller. The panel keeps no copy of the edit or the aspect: controls read the
 * controller, and its change signals lead to `follow`, which refreshes those that show a value.
 * The aspect is set on the controller itself, apart from the edit's fields, so code that changes
 * one must decide about the other.
 */
#include "ui/photoeditor/CropPanel.h"

#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/EditWrites.h"
#include "ui/photoeditor/PanelCaption.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Stacks widgets in a new holder, which becomes their parent. The holder itself has no parent yet,
// so the caller must hand it on to something that owns it.
QWidget* column(std::initializer_list<QWidget*> widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    for (QWidget* widget : widgets)
        stack->addWidget(widget);
    return holder;
}

} // namespace

CropPanel::CropPanel(PhotoEditorController& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    struct Turn {
        const char16_t* symbol;
        const char16_t* tip;
        std::function<void(PhotoEditorController&)> act;
    };
    const Turn turns[] = {
        {u"rotate.left", u"Rotate left", [](PhotoEditorController& e) { rotate(e, 3); }},
        {u"rotate.right", u"Rotate right", [](PhotoEditorController& e) { rotate(e, 1); }},
        {u"arrow.left.and.right.righttriangle.left.righttriangle.right", u"Flip horizontally",
         [](PhotoEditorController& e) { EditWrites::write(e, &PhotoEdit::flipH, !e.edit().flipH); }},
        {u"arrow.up.and.down.righttriangle.up.righttriangle.down", u"Flip vertically",
         [](PhotoEditorController& e) { EditWrites::write(e, &PhotoEdit::flipV, !e.edit().flipV); }},
    };
    auto* buttonRow = new QWidget;
    auto* flow = new FlowLayout(6, buttonRow);
    for (const Turn& turn : turns) {
        auto* button = new SheetSymbolButton(QString::fromUtf16(turn.symbol), localized(QString::fromUtf16(turn.tip)),
                                             SheetButtonStyle::Weight::normal);
        // The table is local to the constructor, so the action is copied into the connection; a
        // reference to `turn` would dangle by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, act = turn.act] { act(editor_); });
        flow->addWidget(button);
        buttons_.append(button);
    }
    straighten_ = new EditSlider(u"Straighten"_s, EditWrites::number(editor_, &PhotoEdit::straighten), -45, 45,
                                 u"%+.1f°"_s, 0);
    rotate_ = new EditSection(u"Rotate"_s, std::nullopt,
                              [this] {
                                  EditWrites::write(editor_, &PhotoEdit::quarterTurns, std::int64_t(0));
                                  EditWrites::write(editor_, &PhotoEdit::flipH, false);
                                  EditWrites::write(editor_, &PhotoEdit::flipV, false);
                                  EditWrites::write(editor_, &PhotoEdit::straighten, 0.0);
                              },
                              column({buttonRow, straighten_}, 10));

    QList<AdaptiveChoice::Option> aspects;
    for (const PhotoAspect aspect : kPhotoAspects)
        aspects.append({QVariant::fromValue(int(aspect)), title(aspect)});
    // The aspect travels as an int inside a QVariant. Options, getter and setter must use the same
    // conversion, or the current aspect would match no option.
    aspect_ = new AdaptiveChoice({[this] { return QVariant::fromValue(int(editor_.aspect())); },
                                  [this](const QVariant& value) {
                                      const auto picked = PhotoAspect(value.toInt());
                                      // Without this check, picking the current aspect again would
                                      // replace a frame placed by hand with the centred one.
                                      if (picked == editor_.aspect())
                                          return;
                                      // Stored first, because `applyAspect` is given no aspect and
                                      // asks the controller for the ratio.
                                      editor_.setAspect(picked);
                                      applyAspect(editor_);
                                  }},
                                 aspects, AdaptiveChoice::Wide::segmented);
    crop_ = new EditSection(u"Crop"_s, std::nullopt,
                            [this] {
                                // This sets the aspect directly and not through the choice's
                                // setter, so no new frame is fitted after the crop is removed.
                                EditWrites::write(editor_, &PhotoEdit::crop, std::optional<PhotoRect>());
                                editor_.setAspect(PhotoAspect::free);
                            },
                            column({aspect_, panelCaption(localized(
                                                 u"Drag the corners or the frame. Switch to Adjust to see the result."_s))},
                                   8));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    stack->addWidget(rotate_);
    stack->addWidget(crop_);

    connect(&editor_, &PhotoEditorController::editChanged, this, &CropPanel::follow);
    connect(&editor_, &PhotoEditorController::aspectChanged, this, &CropPanel::follow);
}

// Turns count clockwise, so a left turn is three right ones: from 0 it gives 3, from 1 it gives (1
// + 3) % 4 = 0. The chosen aspect isn't touched and no frame is fitted to it here, so after a turn
// an aspect can be selected while there is no crop.
void CropPanel::rotate(PhotoEditorController& editor, int quarters)
{
    EditWrites::write(editor, &PhotoEdit::quarterTurns, std::int64_t((editor.edit().clockwiseQuarterTurns() + quarters) % 4));
    EditWrites::write(editor, &PhotoEdit::crop, std::optional<PhotoRect>());
}

void CropPanel::applyAspect(PhotoEditorController& editor)
{
    const QImage& preview = editor.preview();
    if (preview.isNull())
        return;
    const std::optional<double> ratio = editor.cropRatio(preview.width(), preview.height());
    if (!ratio)
        return;
    // The largest frame of this ratio in the unit square: one side is 1 and the other follows.
    // Ratio 2 gives 1 by 0.5 placed at y = 0.25; ratio 0.5 gives 0.5 by 1 placed at x = 0.25.
    const double width = *ratio >= 1 ? 1 : *ratio;
    const double height = *ratio >= 1 ? 1 / *ratio : 1;
    EditWrites::write(editor, &PhotoEdit::crop,
                      std::optional<PhotoRect>(PhotoRect{(1 - width) / 2, (1 - height) / 2, width, height}));
}

// The turn and flip buttons show no state, so only the slider and the aspect choice need reading
// again.
void CropPanel::follow()
{
    straighten_->refresh();
    aspect_->refresh();
}

} // namespace tarnwick
