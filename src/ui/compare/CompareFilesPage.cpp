/*
 * Builds the tool page that compares two files and keeps it in step with its model. The
 * constructor makes the cards and the footer once, connects the model's changed signal to follow
 * and calls follow for a first fill; showing the page starts the reading. From then on the buttons
 * and the show event only call run or stop on the model, and follow brings the new state into the
 * widgets. The page stores no result of its own, so follow must be able to rebuild the status
 * lines and sample rows from the model at any change.
 */
#include "ui/compare/CompareFilesPage.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/Appearance.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/compare/CompareFilesModel.h"
#include "ui/compare/CompareFilesSheet.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckPair.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using StatusKind = CompareFilesModel::Status::Kind;

std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }

// The page's own card surface: the tint at 12 % when one is given, else the
// glass card or elevated colour with a hairline in the light appearance.
class Surface : public QWidget {
public:
    // Radius and tint come as functions and are asked at each paint, so a card follows the state
    // behind them with a plain update() and needs no setter.
    Surface(std::function<double()> radius, std::function<std::optional<QColor>()> tint)
        : radius_(std::move(radius)), tint_(std::move(tint))
    {
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }
    // An empty function is allowed and means a card without a tint.
    std::optional<QColor> tint() const { return tint_ ? tint_() : std::nullopt; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(radius_());
        QPainterPath shape;
        // The inset of half a point centres the 1-point outline on the pixels at the edge; without
        // it half of the line would fall outside the widget and be clipped.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        const std::optional<QColor> colour = tint();
        painter.fillPath(shape, colour ? DeckColors::at(*colour, 0.12)
                                : Theme::resolved().glass ? Theme::glassCard().resolve()
                                                          : Theme::elevated().resolve());
        // A tinted card has no outline, nor has a card in the dark appearance.
        if (!colour && !Theme::isDark()) {
            painter.setPen(QPen(Theme::stroke().resolve(), 1));
            painter.drawPath(shape);
        }
    }

private:
    std::function<double()> radius_;
    std::function<std::optional<QColor>()> tint_;
};

// Wraps a layout in a widget, so that it can be hidden or passed on as one piece. The layout must
// not belong to a widget yet, and the result has no parent until the caller places it.
QWidget* bare(QLayout* layout)
{
    auto* box = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    box->setLayout(layout);
    return box;
}

} // namespace

// Builds both arrangements of one sample at once: side by side, and stacked with the letters A and
// B. relayout then only chooses which one shows, so a resize creates no widgets.
CompareFilesPage::SampleRow::SampleRow(const QByteArray& left, const QByteArray& right, const QList<bool>& differing,
                                       qint64 offset, bool first, QWidget* parent)
    : QWidget(parent), left_(left), right_(right), differing_(differing), first_(first), wide_(new QWidget(this)),
      narrow_(new QWidget(this))
{
    const ThemeText::Style offsetStyle{.size = 12, .face = ThemeText::Face::monospaced, .ink = dim()};
    const ThemeText::Style printable{.size = 11, .face = ThemeText::Face::monospaced, .ink = dim()};
    auto block = [&](const QByteArray& bytes, bool wraps) {
        auto* column = new QVBoxLayout;
        column->setSpacing(3);
        QLabel* hex = CompareFilesSheet::byteLabel(12, wraps);
        // The labels are collected in the order they are made: wide left, wide right, narrow left,
        // narrow right. restyle relies on it, so keep the sides alternating when adding blocks.
        hex_.append(hex);
        column->addWidget(hex);
        auto* text = new ThemeText(printable, FileDiff::asciiColumn(bytes));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
        return bare(column);
    };

    auto* wide = new QHBoxLayout(wide_);
    wide->setContentsMargins(0, 12, 0, 12);
    wide->setSpacing(18);
    auto* wideOffset = new ThemeText(offsetStyle, CompareFilesModel::offsetText(offset));
    // A fixed width lets the bytes start at the same place in each row, whatever the offset's
    // digits measure.
    wideOffset->setFixedWidth(92);
    wide->addWidget(wideOffset, 0, Qt::AlignTop);
    wide->addWidget(block(left_, false), 0, Qt::AlignTop);
    wide->addWidget(block(right_, false), 0, Qt::AlignTop);
    wide->addStretch(1);

    auto* narrow = new QVBoxLayout(narrow_);
    narrow->setContentsMargins(0, 12, 0, 12);
    narrow->setSpacing(6);
    narrow->addWidget(new ThemeText(offsetStyle, CompareFilesModel::offsetText(offset)));
    for (const auto& [letter, bytes] : {std::pair{u"A"_s, &left_}, std::pair{u"B"_s, &right_}}) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* mark = new Mono(letter);
        mark->setFixedWidth(14);
        row->addWidget(mark, 0, Qt::AlignTop);
        QWidget* blockWidget = block(*bytes, true);
        // Ignoring the width hint lets the block shrink below its text, so that the bytes wrap
        // instead of widening the page.
        blockWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(blockWidget, 1);
        narrow->addLayout(row);
    }
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &SampleRow::restyle);
    // The labels are still empty here; they need their text before relayout measures the height.
    restyle();
    relayout();
}

QString CompareFilesPage::SampleRow::hexMarkup(bool right) const
{
    // Both sides use the same list of flags, so a differing position is marked in the left and the
    // right line alike.
    return CompareFilesSheet::byteMarkup(right ? right_ : left_, differing_, Theme::text().resolve(),
                                         byteHighlight(Theme::isDark()));
}

// The markup carries its colours within the text, so a change of theme has to write it anew.
void CompareFilesPage::SampleRow::restyle()
{
    // Even places hold the left file's bytes and odd ones the right file's.
    for (int i = 0; i < hex_.size(); ++i)
        hex_[i]->setText(hexMarkup(i % 2 == 1));
    update();
}

int CompareFilesPage::SampleRow::wideWidth() const { return wide_->layout()->sizeHint().width(); }

// Picks the arrangement that fits and sets the row's height to match. If the wide one needs 500
// points, a width of 499 stacks the files and 500 puts them side by side.
void CompareFilesPage::SampleRow::relayout()
{
    // Rows after the first keep their top point free for the separating line drawn in paintEvent.
    const int top = first_ ? 0 : 1;
    stacked_ = width() > 0 && width() < wideWidth();
    wide_->setVisible(!stacked_);
    narrow_->setVisible(stacked_);
    QWidget* shown = stacked_ ? narrow_ : wide_;
    // Wrapped text has a height only for a given width, so the plain size hint would be wrong for
    // a layout that wraps.
    const int height = shown->layout()->hasHeightForWidth() ? shown->layout()->heightForWidth(width())
                                                            : shown->sizeHint().height();
    shown->setGeometry(0, top, width(), height);
    // Called from resizeEvent, this may cause another resize; the width is unchanged then, so the
    // same height comes out and it ends there.
    setFixedHeight(height + top);
}

void CompareFilesPage::SampleRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CompareFilesPage::SampleRow::paintEvent(QPaintEvent*)
{
    if (first_)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), Theme::stroke().resolve());
}

// The addresses are moved into the model, so the cards below read them back from there. No reading
// starts here: that waits for showEvent.
CompareFilesPage::CompareFilesPage(AppState& app, ToolTab& tool, QUrl left, QUrl right, QWidget* parent)
    : QWidget(parent)
    , model_(std::make_unique<CompareFilesModel>(std::move(left), std::move(right)))
    , job_(new ToolTabJob(*this, true, [] { return false; }, [this] { model_->stop(); }))
    , deck_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, kSpacing, kCompactSpacing,
                                 [](double) {}, this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);
    // fileCard also sets the size label passed to it, one for each side, which follow fills later.
    deck_->addCard(new DeckPair(fileCard(u"A"_s, model_->left(), leftSize_),
                                fileCard(u"B"_s, model_->right(), rightSize_)));
    deck_->addCard(statusCard());
    deck_->addCard(buildDifferences());
    deck_->setFooter(footer());
    connect(model_.get(), &CompareFilesModel::changed, this, &CompareFilesPage::follow);
    // Comes last because follow writes to widgets from the cards and the footer, so these must
    // exist by now.
    follow();
}

CompareFilesPage::~CompareFilesPage() = default;

QColor CompareFilesPage::byteHighlight(bool dark)
{
    return dark ? signalOrange() : QColor::fromRgbF(0.6f, 0.18f, 0.03f);
}

// Makes the card of one file and hands the label for its size back through `size`; the label stays
// empty until there is a report.
QWidget* CompareFilesPage::fileCard(const QString& letter, const QUrl& file, ThemeText*& size)
{
    auto* card = new Surface([this] { return DeckFlags::compact(*this) ? 14.0 : 18.0; }, {});
    auto* column = new QVBoxLayout(card);
    auto* top = new QHBoxLayout;
    top->addWidget(new Mono(letter), 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addSpacing(8);
    size = new ThemeText({.size = 12, .tracking = true, .ink = dim()});
    top->addWidget(size, 0, Qt::AlignVCenter);
    column->addLayout(top);
    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(new DeckFileTile(file, std::nullopt), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* name = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                               lastPathComponent(file));
    // Without this a long name would set the card's minimum width; now it takes what is left and
    // is cut in the middle.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(name);
    auto* folder = new ThemeText({.size = 11, .tracking = true, .ink = dim(), .elide = Qt::ElideRight},
                                 lastPathComponent(file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash)));
    folder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(folder);
    body->addLayout(names, 1);
    column->addLayout(body);
    DeckFlags::watch(*card, [card, column] {
        const bool compact = DeckFlags::compact(*card);
        const int padding = compact ? 14 : 20;
        column->setContentsMargins(padding, padding, padding, padding);
        column->setSpacing(compact ? 10 : 14);
        // The corner radius depends on the compact flag as well, so new margins alone are not
        // enough.
        card->update();
    });
    return card;
}

QWidget* CompareFilesPage::statusCard()
{
    // The tint is looked up in the model at each paint. follow therefore only has to call update()
    // on this card to recolour it.
    auto* card = new Surface([] { return 16.0; }, [this]() -> std::optional<QColor> {
        switch (model_->status().kind) {
        case StatusKind::failed: return Theme::danger();
        case StatusKind::different: return signalOrange();
        case StatusKind::identical: return matchGreen();
        case StatusKind::comparing: return std::nullopt;
        }
        return std::nullopt;
    });
    status_ = card;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(18, 16, 18, 16);
    row->setSpacing(14);
    // Symbol and progress bar share one frame of fixed size, so the texts beside it don't move
    // when follow swaps one for the other.
    auto* frame = new QWidget;
    frame->setFixedSize(24, 24);
    auto* inFrame = new QHBoxLayout(frame);
    inFrame->setContentsMargins(0, 0, 0, 0);
    statusSymbol_ = new GlyphImage(u"checkmark.circle.fill"_s, 19);
    inFrame->addWidget(statusSymbol_, 0, Qt::AlignCenter);
    auto* busy = new QProgressBar;
    // A range from 0 to 0 makes the bar show activity without a measure of progress.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(18, 4);
    statusBusy_ = busy;
    inFrame->addWidget(busy, 0, Qt::AlignCenter);
    row->addWidget(frame, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    statusTitle_ = new ThemeText({.size = 14, .weight = QFont::DemiBold, .tracking = true});
    texts->addWidget(statusTitle_);
    statusLines_ = bare(new QVBoxLayout);
    statusLines_->layout()->setSpacing(5);
    texts->addWidget(statusLines_);
    row->addLayout(texts, 1);
    return card;
}

// Heading, badge, rows and footnote sit in one widget, so follow can hide the whole section when
// there are no samples.
QWidget* CompareFilesPage::buildDifferences()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->addWidget(new Mono(u"FIRST DIFFERENCES"_s), 0, Qt::AlignVCenter);
    top->addStretch(1);
    top->addSpacing(8);
    badge_ = new DeckBadge(QString());
    top->addWidget(badge_, 0, Qt::AlignVCenter);
    column->addLayout(top);
    auto* rows = new Surface([] { return 16.0; }, {});
    auto* inside = new QVBoxLayout(rows);
    // No space above, below or between: each row brings its own padding of 12 and its separating
    // line.
    inside->setContentsMargins(16, 0, 16, 0);
    inside->setSpacing(0);
    sampleColumn_ = rows;
    column->addWidget(rows);
    footnote_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    column->addWidget(footnote_);
    differences_ = bare(column);
    return differences_;
}

QWidget* CompareFilesPage::footer()
{
    auto* leadingRow = new QHBoxLayout;
    leadingRow->setSpacing(16);
    stop_ = new DeckSecondaryButton(u"Stop"_s, false, [this] { model_->stop(); });
    close_ = new DeckSecondaryButton(u"Close"_s, false, [this] { close(); });
    hint_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    leadingRow->addWidget(stop_, 0, Qt::AlignVCenter);
    leadingRow->addWidget(close_, 0, Qt::AlignVCenter);
    leadingRow->addWidget(hint_, 1, Qt::AlignVCenter);
    again_ = new DeckMainButton(u"Compare again"_s, false, u"arrow.clockwise"_s, false, [this] {
        // run would cancel a reading under way and start over, so a click during one is ignored.
        if (!model_->running())
            model_->run();
    });
    return new DeckFooter(bare(leadingRow), again_);
}

// Reads the labels themselves, so the answer is what the page shows at the moment.
QStringList CompareFilesPage::statusLines() const
{
    QStringList lines;
    for (const ThemeText* line : statusLines_->findChildren<ThemeText*>(Qt::FindDirectChildrenOnly))
        lines.append(line->text());
    return lines;
}

// The cast relies on statusCard being the one place that sets `status_`, with a Surface; `status_`
// must not be given another kind of widget.
std::optional<QColor> CompareFilesPage::statusTint() const { return static_cast<Surface*>(status_)->tint(); }

// The model calls itself running from its creation, so running() alone would hold back the very
// first reading; `started_` lets that one through. Showing the page again after a finished run
// compares the files anew, as they may have changed.
void CompareFilesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The one under way already answers this appearance.
    if (!std::exchange(started_, true) || !model_->running())
        model_->run();
}

void CompareFilesPage::close()
{
    // Where the surroundings provide no way to dismiss, the button does nothing.
    if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
        dismiss();
}

// Copies the model's whole state into the widgets, whatever part of it changed. Called at
// construction and after each changed signal, it must give the same page when called twice in a
// row.
void CompareFilesPage::follow()
{
    const CompareFilesModel& model = *model_;
    DeckHead head;
    if (const std::optional<CompareFilesModel::Phase> phase = model.phase()) {
        head.state = CompareFilesModel::phaseWord(*phase);
        switch (*phase) {
        case CompareFilesModel::Phase::comparing:
        case CompareFilesModel::Phase::different: head.stateColor = signalOrange(); break;
        case CompareFilesModel::Phase::failed: head.stateColor = Theme::danger(); break;
        case CompareFilesModel::Phase::identical: head.stateColor = matchGreen(); break;
        }
    }
    // An equal head is left alone, so a change that doesn't concern it causes no work there.
    if (!(head == deck_->head()))
        deck_->setHead(head);

    // The last report stays during a repeated run, so sizes and samples remain on the page while
    // the status card already says that it is comparing.
    const std::optional<FileDiff::Report>& report = model.report();
    leftSize_->setText(report ? formatBytes(report->leftSize) : QString());
    rightSize_->setText(report ? formatBytes(report->rightSize) : QString());

    const CompareFilesModel::Status status = model.status();
    const bool busy = status.kind == StatusKind::comparing;
    statusBusy_->setVisible(busy);
    auto* symbol = static_cast<GlyphImage*>(statusSymbol_);
    symbol->setVisible(!busy);
    if (!busy) {
        symbol->setSymbol(status.kind == StatusKind::identical ? u"checkmark.circle.fill"_s : u"xmark.circle.fill"_s);
        symbol->setInk(status.kind == StatusKind::failed      ? Theme::danger()
                       : status.kind == StatusKind::different ? signalOrange()
                                                              : matchGreen());
    }
    statusTitle_->setText(status.title);
    // The old lines go at once rather than later, so that only the new ones are among the children
    // when statusLines looks for them. Deleting a widget also takes it out of its layout.
    qDeleteAll(statusLines_->findChildren<ThemeText*>(Qt::FindDirectChildrenOnly));
    for (const QString& text : status.lines) {
        auto* line = new ThemeText({.size = 13, .tracking = true, .ink = dim(), .wraps = true}, text);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        statusLines_->layout()->addWidget(line);
    }
    // Nothing else tells the card that its tint may be a different one now.
    status_->update();

    const bool hasSamples = report && !report->samples.isEmpty();
    differences_->setVisible(hasSamples);
    // The list must be emptied right after its rows are deleted, or it would keep pointers to
    // them.
    qDeleteAll(samples_);
    samples_.clear();
    if (hasSamples) {
        for (const FileDiff::Sample& sample : report->samples) {
            // The list is still empty for the first sample, which makes that row the one without a
            // line above it.
            auto* row = new SampleRow(sample.left, sample.right, sample.differing, sample.offset, samples_.isEmpty());
            sampleColumn_->layout()->addWidget(row);
            samples_.append(row);
        }
    }
    badge_->setText(model.badgeText());
    badge_->updateGeometry();
    const std::optional<QString> footnote = model.footnote();
    footnote_->setText(footnote.value_or(QString()));
    footnote_->setVisible(footnote.has_value());

    // Stop and Close take turns: exactly one of them is offered at a time.
    stop_->setVisible(model.running());
    close_->setVisible(!model.running());
    hint_->setText(model.footerHint());
    again_->setActionEnabled(!model.running());
    job_->setBusy(model.running());
}

} // namespace tarnwick
