/*
 * Builds the annotation controls and keeps them in step with the controller, which holds the
 * values they show. A click, a picked colour or a moved slider only writes to the controller; its
 * change signals then lead to follow, which redraws the chosen tool, the colours, the width and
 * the mark count. Changes made elsewhere, such as an undo, therefore reach the panel by the same
 * path.
 */
#include "ui/photoeditor/MarkupPanel.h"

#include "core/theme/ThemeRoles.h"
#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/ColorSwatches.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/EditWrites.h"
#include "ui/photoeditor/PanelCaption.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

MarkupPanel::MarkupPanel(PhotoEditorController& editor, std::function<void()> endTextEntry, QWidget* parent)
    : QWidget(parent), editor_(editor)
{
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);

    auto* toolRow = new QWidget;
    auto* toolFlow = new FlowLayout(6, toolRow);
    // tools_ is filled in the order of DrawTool::allCases; follow matches buttons to tools by that
    // index, so both must keep the same order.
    for (const DrawTool tool : DrawTool::allCases) {
        auto* button = new SheetSymbolButton(symbol(tool), localized(tool.title()), SheetButtonStyle::Weight::normal);
        connect(button, &QAbstractButton::clicked, this, [this, tool, endTextEntry] {
            editor_.setDrawTool(tool);
            // The callback may be empty, and calling an empty std::function would throw. It runs
            // on a click of the chosen tool too, since it does not depend on the tool changing.
            if (endTextEntry)
                endTextEntry();
        });
        toolFlow->addWidget(button);
        tools_.append(button);
    }
    rows->addWidget(toolRow);

    // The swatches can hand back no colour; the current one is then written again, so the
    // controller always has a colour to draw with.
    swatches_ = new ColorSwatches(
        false, [this] { return ColorSwatches::Color(editor_.colorHex()); },
        [this](ColorSwatches::Color color) { editor_.setColorHex(color.value_or(editor_.colorHex())); });
    rows->addWidget(swatches_);

    width_ = new EditSlider(u"Width"_s,
                            {[this] { return editor_.strokeWidth(); },
                             [this](double width) { editor_.setStrokeWidth(width); }},
                            1, 40, u"%.0f px"_s, 6);
    rows->addWidget(width_);
    caption_ = panelCaption();
    rows->addWidget(caption_);

    // The reset writes an empty list over the annotations and leaves the edit's other fields
    // alone.
    section_ = new EditSection(u"Annotate"_s, std::nullopt,
                               [this] { EditWrites::write(editor_, &PhotoEdit::annotations, {}); }, content);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(section_);

    connect(&editor_, &PhotoEditorController::drawToolChanged, this, &MarkupPanel::follow);
    connect(&editor_, &PhotoEditorController::colorHexChanged, this, &MarkupPanel::follow);
    connect(&editor_, &PhotoEditorController::strokeWidthChanged, this, &MarkupPanel::follow);
    // The mark count in the caption depends on the edit, not on the tool, colour or width.
    connect(&editor_, &PhotoEditorController::editChanged, this, &MarkupPanel::follow);
    // No signal has come yet, so the first state is filled in by hand.
    follow();
}

const QList<ColorSwatch*>& MarkupPanel::swatches() const
{
    return swatches_->swatches();
}

QString MarkupPanel::symbol(DrawTool tool)
{
    switch (tool) {
    case DrawTool::pen: return u"pencil"_s;
    case DrawTool::line: return u"line.diagonal"_s;
    case DrawTool::arrow: return u"line.diagonal.arrow"_s;
    case DrawTool::rect: return u"rectangle"_s;
    case DrawTool::ellipse: return u"circle"_s;
    case DrawTool::text: return u"textformat"_s;
    case DrawTool::eraser: return u"eraser"_s;
    }
    // Reaching this is undefined behaviour, so a new tool needs its own case above.
    Q_UNREACHABLE();
}

QString MarkupPanel::caption(qint64 marks)
{
    return localized(u"%1 — drawn on the saved image"_s).arg(countPhrase(marks, u"mark"_s, u"marks"_s));
}

void MarkupPanel::follow()
{
    for (int index = 0; index < tools_.size(); ++index) {
        const bool chosen = DrawTool::allCases[std::size_t(index)] == editor_.drawTool();
        tools_[index]->setWeight(chosen ? SheetButtonStyle::Weight::primary : SheetButtonStyle::Weight::normal);
    }
    // Both controls read their value again through the functions given to them in the constructor.
    swatches_->refresh();
    width_->refresh();
    caption_->setText(caption(qint64(editor_.edit().annotations.size())));
}

} // namespace tarnwick
