#include "ui/photoeditor/MarkupPanel.h"

#include "core/theme/ThemeRoles.h"
#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/EditWrites.h"
#include "ui/photoeditor/PanelCaption.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

MarkupSwatch::MarkupSwatch(std::uint32_t color, std::function<bool()> chosen, QWidget* parent)
    : QAbstractButton(parent), color_(color), chosen_(std::move(chosen))
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QColor::fromRgb(QRgb(color_)).name());
}

void MarkupSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, kSide, kSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(QRgb(color_ | 0xFF000000u)));
    painter.drawEllipse(disc);
    const bool chosen = ringed();
    const double ring = chosen ? 2 : 1;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen((chosen ? Theme::text() : Theme::stroke()).resolve(), ring));
    painter.drawEllipse(disc.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

MarkupPanel::MarkupPanel(PhotoEditorController& editor, std::function<void()> endTextEntry, QWidget* parent)
    : QWidget(parent), editor_(editor)
{
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);

    auto* toolRow = new QWidget;
    auto* toolFlow = new FlowLayout(6, toolRow);
    for (const DrawTool tool : DrawTool::allCases) {
        auto* button = new SheetSymbolButton(symbol(tool), localized(tool.title()), SheetButtonStyle::Weight::normal);
        connect(button, &QAbstractButton::clicked, this, [this, tool, endTextEntry] {
            editor_.setDrawTool(tool);
            if (endTextEntry)
                endTextEntry();
        });
        toolFlow->addWidget(button);
        tools_.append(button);
    }
    rows->addWidget(toolRow);

    auto* swatchRow = new QWidget;
    auto* swatchFlow = new FlowLayout(6, swatchRow);
    for (const std::uint32_t color : kPalette) {
        auto* swatch = new MarkupSwatch(color, [this, color] { return editor_.colorHex() == color; });
        connect(swatch, &QAbstractButton::clicked, this, [this, color] { editor_.setColorHex(color); });
        swatchFlow->addWidget(swatch);
        swatches_.append(swatch);
    }
    rows->addWidget(swatchRow);

    width_ = new EditSlider(u"Width"_s,
                            {[this] { return editor_.strokeWidth(); },
                             [this](double width) { editor_.setStrokeWidth(width); }},
                            1, 40, u"%.0f px"_s, 6);
    rows->addWidget(width_);
    caption_ = panelCaption();
    rows->addWidget(caption_);

    section_ = new EditSection(u"Annotate"_s, std::nullopt,
                               [this] { EditWrites::write(editor_, &PhotoEdit::annotations, {}); }, content);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(section_);

    connect(&editor_, &PhotoEditorController::drawToolChanged, this, &MarkupPanel::follow);
    connect(&editor_, &PhotoEditorController::colorHexChanged, this, &MarkupPanel::follow);
    connect(&editor_, &PhotoEditorController::strokeWidthChanged, this, &MarkupPanel::follow);
    connect(&editor_, &PhotoEditorController::editChanged, this, &MarkupPanel::follow);
    follow();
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
    for (MarkupSwatch* swatch : std::as_const(swatches_))
        swatch->update();
    width_->refresh();
    caption_->setText(caption(qint64(editor_.edit().annotations.size())));
}

} // namespace tarnwick
