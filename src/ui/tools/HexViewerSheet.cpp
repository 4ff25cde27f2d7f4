/*
 * Builds a hex dump view around a model that holds the file, the page and the search, and keeps
 * the widgets in step with it. Input goes from the fields and buttons straight to the model's
 * slots; the model answers with its changed signal, and follow() copies the state back into the
 * widgets and calls showLines(). The dump's width decides the bytes per line, so a resize also
 * ends in showLines(). That method compares offset, page and line length with what is shown and
 * rebuilds the text only when one differs.
 */
#include "ui/tools/HexViewerSheet.h"

#include "core/files/FolderPaths.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "files/hexdump/HexViewerModel.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/RowOrColumnLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolSources.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Two spaces stand for each 12-point gap between the dump's columns.
const QString kGap = u"  "_s;

std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }

QWidget* row(std::initializer_list<QWidget*> widgets, int spacing)
{
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* widget : widgets)
        line->addWidget(widget, 0, Qt::AlignVCenter);
    return holder;
}

// A page button: the symbol on a sheet button, named for readers.
QAbstractButton* symbolButton(const QString& symbol, const QString& name)
{
    auto* button = new SheetButton(QString(), SheetButtonStyle::Weight::normal);
    button->setAccessibleName(localized(name));
    button->setToolTip(localized(name));
    button->setFixedWidth(32);
    auto* glyph = new GlyphImage(symbol, 12, std::nullopt, button);
    // The glyph lies over the button, so mouse events have to pass through it for the button to
    // get the click.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* centre = new QHBoxLayout(button);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(glyph, 0, Qt::AlignCenter);
    return button;
}

// Writes an offset as at least eight hex digits padded with zeros: 4096 gives 00001000. A larger
// offset takes more digits rather than being cut.
QString offsetColumn(qint64 offset)
{
    return QStringLiteral("%1").arg(quint64(offset), 8, 16, QLatin1Char('0'));
}

} // namespace

HexDumpView::HexDumpView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    // Lines never wrap: where the fixed font is wider than the columns
    // were measured for (16 bytes is the least), the dump scrolls sideways
    // rather than cut the character column.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(HexViewerSheet::dumpFont());
    document()->setDefaultFont(HexViewerSheet::dumpFont());
    document()->setDocumentMargin(8);
    // The viewport and the base colour stay clear so that the card painted first in paintEvent()
    // shows behind the text.
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

// Paints the card on the viewport and then lets the base class draw the text over it. The inner
// block ends the first painter before the base class opens its own, as two painters may not be
// active on one widget.
void HexDumpView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = Theme::cornerRadius();
        shape.addRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(shape);
    }
    QPlainTextEdit::paintEvent(event);
}

// Sends the width of the whole view, not of the viewport, so a vertical scroll bar that comes or
// goes does not alter the bytes per line. Height-only resizes send it too; showLines() drops the
// repeats.
void HexDumpView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    Q_EMIT widthChanged(width());
}

HexViewerSheet::HexViewerSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , model_(new HexViewerModel(this))
    , fileName_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle}))
    , sizeLabel_(new ThemeText({.size = 11, .tracking = true, .ink = dim()}))
    , offset_(new SheetTextField(QString(), true))
    , go_(new SheetButton(localized(u"Go"_s), SheetButtonStyle::Weight::normal))
    , previous_(symbolButton(u"chevron.up"_s, u"Previous page"_s))
    , nextPage_(symbolButton(u"chevron.down"_s, u"Next page"_s))
    , query_(new SheetTextField(localized(u"hex (4d 5a) or text"_s), true))
    , find_(new SheetButton(localized(u"Next"_s), SheetButtonStyle::Weight::normal))
    , dump_(new HexDumpView)
    , message_(new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true, .lines = 2}))
    , close_(new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::normal))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    if (tool) {
        column->setContentsMargins(0, 0, 0, 0);
    } else {
        column->setContentsMargins(12, 12, 12, 12);
        setFixedWidth(kSheetWidth);
    }

    // Header: the title group, the size against the right edge or under it.
    auto* titleGroup = new QWidget;
    auto* titleLine = new QHBoxLayout(titleGroup);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(6);
    if (!tool) {
        title_ = new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                .tracking = true},
                               localized(u"Hex Viewer"_s));
        titleLine->addWidget(title_, 0, Qt::AlignBaseline);
    }
    // The ignored width hint keeps a long file name from widening the sheet; the name takes the
    // room left and is elided in the middle.
    fileName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titleLine->addWidget(fileName_, 1, Qt::AlignBaseline);
    auto* header = new QWidget;
    new RowOrColumnLayout(titleGroup, sizeLabel_, 8, 2, header);
    column->addWidget(header);

    // Controls: the offset group and the find group.
    QFont fieldFont = dumpFont();
    for (SheetTextField* field : {offset_, query_}) {
        field->setFont(fieldFont);
        field->setTextMargins(6, 4, 6, 4);
    }
    offset_->setFixedWidth(110);
    query_->setFixedWidth(180);
    auto label = [](const QString& text) {
        return new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(text));
    };
    QWidget* offsetGroup = row({label(u"Offset"_s), offset_, go_, previous_, nextPage_}, 8);
    QWidget* findGroup = row({label(u"Find"_s), query_, find_}, 8);
    auto* controls = new QWidget;
    new RowOrColumnLayout(offsetGroup, findGroup, 16, 6, controls);
    column->addWidget(controls);

    // The dump.
    if (tool) {
        dump_->setMinimumHeight(kLeastDumpHeight);
        dump_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        column->addWidget(dump_, 1);
    } else {
        dump_->setFixedHeight(kSheetDumpHeight);
        column->addWidget(dump_);
    }

    // Footer.
    auto* footer = new QHBoxLayout;
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footer->addWidget(message_, 1, Qt::AlignVCenter);
    footer->addWidget(close_, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    // textEdited fires for typing but not for setText(), so the text that follow() writes into the
    // fields is not sent back to the model.
    connect(offset_, &QLineEdit::textEdited, model_, &HexViewerModel::setOffsetText);
    connect(offset_, &QLineEdit::returnPressed, model_, &HexViewerModel::goToOffset);
    connect(go_, &QAbstractButton::clicked, model_, &HexViewerModel::goToOffset);
    connect(previous_, &QAbstractButton::clicked, model_, &HexViewerModel::previousPage);
    connect(nextPage_, &QAbstractButton::clicked, model_, &HexViewerModel::nextPage);
    connect(query_, &QLineEdit::textEdited, model_, &HexViewerModel::setQuery);
    // Return searches even while a search runs; the newest one is shown.
    connect(query_, &QLineEdit::returnPressed, model_, &HexViewerModel::findNext);
    connect(find_, &QAbstractButton::clicked, model_, &HexViewerModel::findNext);
    connect(close_, &QAbstractButton::clicked, this, &HexViewerSheet::dismiss);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape counts only while the focus is in this view or a child, which leaves the key to other
    // views in the same window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &HexViewerSheet::dismiss);
    connect(dump_, &HexDumpView::widthChanged, this, [this](double width) {
        dumpWidth_ = width;
        showLines();
    });
    connect(model_, &HexViewerModel::changed, this, &HexViewerSheet::follow);
    // The inks are resolved into the text when it is built, so a theme change has to rebuild it.
    // Clearing shown_ sets its offset to -1 and its line length to 0, which gets an otherwise
    // unchanged page past the equality check.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        shown_ = {};
        showLines();
    });
    onFirstAppear(*this, [this] { model_->open(toolSources(app_, tool_)); });
    follow();
}

HexViewerSheet::~HexViewerSheet() = default;

double HexViewerSheet::digitWidth()
{
    static const double width = QFontMetricsF(dumpFont()).horizontalAdvance(u'0');
    return width;
}

QFont HexViewerSheet::dumpFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    return font;
}

QLineEdit& HexViewerSheet::offsetField() const { return *offset_; }
QLineEdit& HexViewerSheet::findField() const { return *query_; }

int HexViewerSheet::bytesPerLine() const
{
    return HexDump::bytesPerLine(dumpWidth_, digitWidth(), HexViewerModel::kMargin);
}

void HexViewerSheet::follow()
{
    const HexViewerModel& model = *model_;
    fileName_->setText(model.file() ? lastPathComponent(*model.file()) : QString());
    sizeLabel_->setText(model.sizeText());
    // setText() moves the caret to the end, so a field is rewritten only when its text differs;
    // otherwise typing in the middle would lose its place.
    if (offset_->text() != model.offsetText())
        offset_->setText(model.offsetText());
    if (query_->text() != model.query())
        query_->setText(model.query());
    previous_->setEnabled(model.canGoBack());
    nextPage_->setEnabled(model.canGoForward());
    find_->setEnabled(model.canFind());
    message_->setText(model.message());
    showLines();
}

void HexViewerSheet::showLines()
{
    const Shown now{model_->offset(), model_->page(), bytesPerLine()};
    if (now == shown_)
        return;
    // Stored before the text is touched: a scroll bar appearing during the rebuild can resize the
    // viewport and lead back here through widthChanged, and the equality check then ends that
    // inner call.
    shown_ = now;
    const int perLine = now.perLine;
    // Width of a full hex column: two digits and a space per byte without the last space, plus one
    // extra space between groups of eight. 16 bytes give 47 + 1 = 48 characters, 32 give 95 + 3 =
    // 98 and 48 give 143 + 5 = 148.
    const int hexWidth = 3 * perLine - 1 + (perLine / 8 - 1);
    QTextCharFormat offsetInk;
    offsetInk.setForeground(Theme::textDim().resolve());
    QTextCharFormat hexInk;
    hexInk.setForeground(Theme::text().resolve());
    QTextCharFormat textInk;
    textInk.setForeground(Theme::accent());
    dump_->clear();
    QTextCursor cursor(dump_->document());
    // One edit block joins the insertions into a single change, so the document is not laid out
    // again for each piece.
    cursor.beginEditBlock();
    bool first = true;
    for (const HexDump::Line& line : HexDump::lines(now.page, now.offset, perLine)) {
        // The break goes before each line but the first, so the dump does not end in an empty
        // line.
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(offsetColumn(line.offset), offsetInk);
        cursor.insertText(kGap + HexDump::hexText(line.bytes).leftJustified(hexWidth) + kGap, hexInk);
        cursor.insertText(HexDump::charText(line.bytes), textInk);
    }
    cursor.endEditBlock();
    dump_->moveCursor(QTextCursor::Start);
}

// Looks the dismiss action up when it is called, so the action in force at that moment is the one
// that runs.
void HexViewerSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void HexViewerSheet::paintEvent(QPaintEvent*)
{
    if (tool_)
        return;
    QPainter(this).fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
