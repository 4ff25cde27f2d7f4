/*
 * Shows a byte-by-byte comparison of two files in a fixed-size sheet. The constructor lays out the
 * three contents (comparing, failure, report) once; the first show starts the model's run, and the
 * model's changed signal leads back to follow(), which picks the content in front and, for a
 * report, fills in the summary, the sample rows and the notes. Sample rows and column headings use
 * the same fixed widths, so offsets and bytes line up. The static byteMarkup() and byteLabel()
 * produce a byte line without needing a sheet. Close and a change of the app's sheet both end in
 * the model's stop().
 */
#include "ui/compare/CompareFilesSheet.h"

#include "core/artwork/IconCache.h"
#include "core/files/FolderPaths.h"
#include "core/panes/SheetKind.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/compare/CompareFilesModel.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolEmptyState.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/deck/ActiveToolDefaultAction.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Returns a function rather than a colour, so each call resolves the dim text colour anew instead
// of keeping the one in force when the label was built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

// Shared by byteLabel() and byteColumnWidth(), so the measured font is the drawn one. The size is
// cut to whole pixels: 11.5 becomes 11.
QFont byteFont(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(size));
    return font;
}

// The width of the A and B columns: 300, or wider when sixteen bold bytes
// in the font at hand need it, always with a clear gap before the next
// column so that A's last byte never reads as B's first.
int byteColumnWidth()
{
    // Sixteen bytes take 47 characters: 32 hex digits and 15 spaces. At 7 pixels a character that
    // is 329 + 12 = 341, which wins over 300; at 6 it is 282 + 12 = 294, and 300 stands. Bold is
    // measured because differing bytes are drawn bold and may run wider.
    QFont bold = byteFont(11);
    bold.setBold(true);
    constexpr int gap = 12;
    return std::max(300, QFontMetrics(bold).horizontalAdvance(QString(47, u'0')) + gap);
}

// One sample: its offset and the bytes of A and of B with their printable
// text below, in columns of 90 and two of byteColumnWidth().
class SampleRow : public QWidget {
public:
    explicit SampleRow(const FileDiff::Sample& sample) : sample_(sample)
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* offset = new ThemeText({.size = 11, .face = ThemeText::Face::monospaced, .ink = dim()},
                                     CompareFilesModel::offsetText(sample.offset));
        offset->setFixedWidth(90);
        line->addWidget(offset, 0, Qt::AlignTop);
        // Left before right is what restyle() counts on: hex_[0] is A, hex_[1] is B.
        for (const QByteArray* bytes : {&sample.left, &sample.right}) {
            auto* cell = new QWidget;
            cell->setFixedWidth(byteColumnWidth());
            auto* column = new QVBoxLayout(cell);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(1);
            // Not wrapped, since the cell is wide enough for a full line of sixteen bytes.
            QLabel* hex = CompareFilesSheet::byteLabel(11, false);
            hex_.append(hex);
            column->addWidget(hex);
            column->addWidget(new ThemeText({.size = 10, .face = ThemeText::Face::monospaced, .ink = dim()},
                                            FileDiff::asciiColumn(*bytes)));
            line->addWidget(cell, 0, Qt::AlignTop);
        }
        line->addStretch(1);
        // With the row as receiver, Qt drops the connection when follow() deletes the row, so a
        // later theme change can't reach a dead one.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &SampleRow::restyle);
        // The hex labels are still empty here; this first call writes their text.
        restyle();
    }

private:
    // The bytes' colours are written into their markup, so a change of
    // appearance writes it again.
    void restyle()
    {
        for (int i = 0; i < hex_.size(); ++i)
            hex_[i]->setText(CompareFilesSheet::byteMarkup(i == 0 ? sample_.left : sample_.right, sample_.differing,
                                                           Theme::text().resolve(), Theme::danger()));
    }

    // Held by value, because restyle() reads the bytes again long after the constructor's
    // reference may have gone.
    FileDiff::Sample sample_;
    QList<QLabel*> hex_;
};

// A file's chip in the header: the letter on the accent, the file's icon,
// its name and, dim, the path of its folder.
class FileChip : public QWidget {
public:
    FileChip(const QString& letter, const QUrl& file)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* badge = new Badge(letter);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        auto* icon = new QLabel;
        icon->setFixedSize(16, 16);
        icon->setPixmap(IconCache::shared().icon(file, 16).pixmap(16, 16));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* name = new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideMiddle}, lastPathComponent(file));
        // Ignored keeps the text's own width out of the layout, so a long name can't widen the
        // chip. Name and folder share the remaining width 2 to 3: of 250 pixels the name gets 100
        // and the folder 150.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 2, Qt::AlignVCenter);
        // For a file at /home/u/a/b.txt the URL is cut to /home/u/a. Eliding on the left keeps the
        // folders nearest the file readable.
        auto* folder = new ThemeText({.size = 10, .tracking = true, .ink = dim(), .elide = Qt::ElideLeft},
                                     pathText(nativePath(file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash))));
        folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(folder, 3, Qt::AlignVCenter);
    }

private:
    // The letter in the accent's ink on a rounded accent fill.
    class Badge : public ThemeText {
    public:
        explicit Badge(const QString& letter)
            : ThemeText({.size = 10, .weight = QFont::DemiBold, .tracking = true,
                         .ink = [] { return rgbColor(Theme::onAccentRGB()); }},
                        letter)
        {
            // Leaves room between the letter and the edge of the fill, which covers the whole
            // rect().
            setContentsMargins(5, 1, 5, 1);
        }

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // Qt caps a corner radius at half the side, so 10 on a badge less than 20 high gives
            // fully round ends.
            const double radius = Theme::isInstrument() ? 10 : Theme::isTeenage() ? 4 : 6;
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), radius, radius);
            painter.fillPath(shape, Theme::accent());
            // Qt allows one active painter per widget, so this one ends before the base class
            // draws the letter over the fill.
            painter.end();
            ThemeText::paintEvent(event);
        }
    };
};

} // namespace

// The widgets made here have no parent yet; each gets its owner when it is put into a layout, the
// stack or the scroll area below. The URLs are moved into the model, so header() has to read them
// from there.
CompareFilesSheet::CompareFilesSheet(AppState& app, QUrl left, QUrl right, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , model_(std::make_unique<CompareFilesModel>(std::move(left), std::move(right)))
    , title_(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface, .tracking = true},
                           localized(u"Compare by Content"_s)))
    , content_(new QStackedWidget)
    , failure_(new ToolEmptyState(u"exclamationmark.triangle"_s, localized(u"Could not compare"_s), QString()))
    , summary_(new ThemeText({.size = 12, .weight = QFont::DemiBold, .wraps = true}))
    , symbol_(new GlyphImage(u"checkmark.circle.fill"_s, 14))
    , scroll_(new QScrollArea)
    , table_(new QWidget)
    , rows_(nullptr)
    , shared_(new ThemeText({.size = 11, .tracking = true, .ink = dim(), .wraps = true}))
    , footnote_(new ThemeText({.size = 10, .tracking = true, .ink = dim()}))
    , filler_(new QWidget)
    , close_(new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::primary))
{
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header());
    column->addWidget(new ThemeDivider(Qt::Horizontal));

    // The order of the three addWidget() calls on content_ fixes the indexes 0, 1 and 2 that
    // follow() sets and contentIndex() reports.
    content_->addWidget(new ToolEmptyState(u"arrow.left.arrow.right"_s, localized(u"Comparing…"_s),
                                           localized(u"Reading both files byte by byte."_s)));
    content_->addWidget(failure_);
    auto* report = new QWidget;
    auto* reportColumn = new QVBoxLayout(report);
    reportColumn->setContentsMargins(0, 0, 0, 0);
    reportColumn->setSpacing(8);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setContentsMargins(12, 10, 12, 0);
    summaryRow->setSpacing(6);
    summaryRow->addWidget(symbol_, 0, Qt::AlignTop);
    summaryRow->addWidget(summary_, 1);
    reportColumn->addLayout(summaryRow);

    auto* scroll = scroll_;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget;
    auto* tableColumn = new QVBoxLayout(inside);
    tableColumn->setContentsMargins(12, 12, 12, 12);
    tableColumn->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    const ThemeText::Style headStyle{.size = 10, .weight = QFont::DemiBold, .ink = dim()};
    const int bytes = byteColumnWidth();
    // The same widths as in SampleRow, which also uses no spacing; change both together. The
    // headings sit inside the scrolled widget, so they move with the columns when these outgrow
    // the sheet: 90 + 2 × 341 = 772 is more than its 760.
    for (const auto& [title, width] : {std::pair{u"Offset"_s, 90}, std::pair{u"A"_s, bytes}, std::pair{u"B"_s, bytes}}) {
        auto* label = new ThemeText(headStyle, localized(title));
        label->setFixedWidth(width);
        head->addWidget(label);
    }
    head->addStretch(1);
    tableColumn->addLayout(head);
    // Created only now because the layout needs table_; follow() and sampleRows() use it without a
    // null check.
    rows_ = new QVBoxLayout(table_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(4);
    tableColumn->addWidget(table_);
    footnote_->setContentsMargins(0, 4, 0, 0);
    tableColumn->addWidget(footnote_);
    tableColumn->addStretch(1);
    scroll->setWidget(inside);
    reportColumn->addWidget(scroll, 1);
    shared_->setContentsMargins(12, 0, 12, 0);
    reportColumn->addWidget(shared_);
    // Without samples the note stays at the top.
    filler_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    reportColumn->addWidget(filler_, 1);
    content_->addWidget(report);
    column->addWidget(content_, 1);

    column->addWidget(new ThemeDivider(Qt::Horizontal));
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->addStretch(1);
    footer->addWidget(close_);
    column->addLayout(footer);
    new ActiveToolDefaultAction(*close_);

    // This is the sheet's own close(), which hides QWidget::close() and stops the run before
    // dismissing.
    connect(close_, &QAbstractButton::clicked, this, &CompareFilesSheet::close);
    connect(model_.get(), &CompareFilesModel::changed, this, &CompareFilesSheet::follow);
    // Whatever closes the sheet (Escape, another sheet) ends the reading.
    connect(&app_, &AppState::sheetChanged, this, [this] {
        // A signal that leaves this kind of sheet in place lets the run go on.
        if (app_.sheet() != SheetKind(SheetKind::compareFiles))
            model_->stop();
    });
    // Brings the widgets in line with the model before the first show, so it comes after
    // everything follow() touches has been built.
    follow();
}

// Defined here, where CompareFilesModel is a complete type, as the unique_ptr needs it to delete
// the model.
CompareFilesSheet::~CompareFilesSheet() = default;

QWidget* CompareFilesSheet::header()
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(6);
    stack->addWidget(title_);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(12);
    chips->addWidget(new FileChip(u"A"_s, model_->left()), 1);
    chips->addWidget(new FileChip(u"B"_s, model_->right()), 1);
    stack->addLayout(chips);
    return box;
}

int CompareFilesSheet::contentIndex() const { return content_->currentIndex(); }

// Reads the rows back from the layout, so there is no second list to keep in step. The pointers
// last only until follow() next shows a report, which deletes the rows.
QList<QWidget*> CompareFilesSheet::sampleRows() const
{
    QList<QWidget*> rows;
    for (int i = 0; i < rows_->count(); ++i)
        if (QWidget* row = rows_->itemAt(i)->widget())
            rows.append(row);
    return rows;
}

// Walks the bytes once, with a space between neighbours. Bytes 0A FF with flags false, true give a
// plain 0A and a bold, highlighted FF. No bytes give an empty span.
QString CompareFilesSheet::byteMarkup(QByteArrayView bytes, const QList<bool>& differing, const QColor& plain,
                                      const QColor& highlight)
{
    QString markup = u"<span style=\"color:%1\">"_s.arg(plain.name());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            markup += u' ';
        const QString hex = CompareFilesModel::hexLine(bytes.sliced(i, 1));
        // The flags may be fewer than the bytes; a byte past their end is drawn plain.
        if (i < differing.size() && differing[i])
            markup += u"<b style=\"color:%1\">%2</b>"_s.arg(highlight.name(), hex);
        else
            markup += hex;
    }
    return markup + u"</span>"_s;
}

QLabel* CompareFilesSheet::byteLabel(double size, bool wraps)
{
    auto* label = new QLabel;
    label->setFont(byteFont(size));
    // Set outright, as QLabel would otherwise guess from the text whether it is markup.
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(wraps);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void CompareFilesSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange() returns the old value while setting the flag: false on the first show, which
    // starts the run, and true on later ones, which start nothing.
    if (!std::exchange(started_, true))
        model_->run();
}

// Stops first, so reading ends even where the environment supplies no dismiss function. The button
// also works once the report is in, so stop() has to cope with no run under way. Nothing touches
// the sheet after dismiss().
void CompareFilesSheet::close()
{
    model_->stop();
    if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
        dismiss();
}

// Tests in order: running, then error, then report. With none of them it returns and leaves the
// content in front as it was.
void CompareFilesSheet::follow()
{
    const CompareFilesModel& model = *model_;
    if (model.running()) {
        content_->setCurrentIndex(0);
        return;
    }
    if (model.error()) {
        failure_->setDescription(*model.error());
        content_->setCurrentIndex(1);
        return;
    }
    if (!model.report())
        return;
    const FileDiff::Report& report = *model.report();
    const bool identical = CompareFilesModel::identical(report);
    const QColor ink = identical ? Theme::accent() : Theme::danger();
    summary_->setText(report.summary());
    ThemeText::Style style = summary_->style();
    // Captured by value, because the style keeps the function after the local colour is gone.
    style.ink = [ink] { return ink; };
    summary_->setStyle(style);
    symbol_->setSymbol(identical ? u"checkmark.circle.fill"_s : u"xmark.circle.fill"_s);
    symbol_->setInk(ink);
    // takeAt() hands over the layout item but not its widget's deletion, so both are deleted here.
    // It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const FileDiff::Sample& sample : report.samples)
        rows_->addWidget(new SampleRow(sample));
    // Exactly one of the two is visible, and it takes the spare height: the table when there are
    // samples, the filler when there are none.
    scroll_->setVisible(!report.samples.isEmpty());
    filler_->setVisible(report.samples.isEmpty());
    const std::optional<QString> footnote = model.footnote();
    footnote_->setText(footnote.value_or(QString()));
    footnote_->setVisible(footnote.has_value());
    // Asked for only without samples. The footnote needs no such test, as it lies inside the
    // scroll area and is hidden along with it.
    const std::optional<QString> note = report.samples.isEmpty() ? model.sharedPartNote() : std::nullopt;
    shared_->setText(note.value_or(QString()));
    shared_->setVisible(note.has_value());
    content_->setCurrentIndex(2);
}

} // namespace tarnwick
