/*
 * Runs one colour analysis on a worker thread and turns its answer into a picture and a check card
 * in a scrolling column. The constructor builds the fixed parts and starts the run; watcher_
 * brings the answer to display(), which stores it in result_ and calls relayout(). relayout() also
 * runs when the compact or narrow setting changes, and builds picture_ and card_ only once result_
 * is there. The stop_ flag is shared between the page and the running job. The back button and
 * Escape both end in close_, which the owner supplies.
 */
#include "ui/brand/BrandPreviewPage.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/visual/LayoutReaders.h"
#include "ui/brand/BrandSpotPicture.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"
#include "ui/kit/ViewEnvironment.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kSymbolSide = 24;

// "‹ Review": the symbol and the word in the dim text colour, no frame.
class BackButton : public QAbstractButton {
public:
    explicit BackButton(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setText(localized(u"Review"_s));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    // The width is symbol 14, gap 6 and text, plus 2 spare: a text 41.3 wide gives ceil(61.3) + 2
    // = 64. paintEvent() starts the text at x = 20, the same 14 + 6, so these numbers change
    // together.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font13());
        return QSize(int(std::ceil(14 + 6 + metrics.horizontalAdvance(text()))) + 2,
                     int(std::ceil(std::max(14.0, metrics.height()))) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Theme::textDim().resolve();
        const double middle = height() / 2.0;
        SymbolCatalog::paint(painter, QRectF(0, middle - 7, 14, 14), u"chevron.left"_s, ink);
        painter.setFont(font13());
        painter.setPen(ink);
        painter.drawText(QRectF(20, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static QFont font13() { return Typography::contentFont(13, QFont::Medium); }
};

// A theme symbol painted in a square of its own.
class SymbolMark : public QWidget {
public:
    // ink is called at each paint instead of being stored as a colour, so a repaint after a theme
    // change picks up the new one. A fractional side is cut to whole pixels.
    SymbolMark(QString symbol, std::function<QColor()> ink, double side, QWidget* parent = nullptr)
        : QWidget(parent), symbol_(std::move(symbol)), ink_(std::move(ink))
    {
        setFixedSize(int(side), int(side));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        SymbolCatalog::paint(painter, rect(), symbol_, ink_());
    }

private:
    QString symbol_;
    std::function<QColor()> ink_;
};

// The check card's ground: the theme's raised surface, or the glass fill.
class CardGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = Theme::radius(16);
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Theme::resolved().glass ? Theme::glassFill().resolve() : Theme::elevated().resolve());
    }
};

// The square before the footer caption.
class SignalSquare : public QWidget {
public:
    explicit SignalSquare(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), signalOrange()); }
};

// The footer caption: one line while the page has room for it, else
// broken at its spaces onto more lines, as a compact page has too little
// room for even its shrunk line and would cut it.
class FooterCaption : public Mono {
public:
    explicit FooterCaption(const QString& text) : Mono(text)
    {
        Style wrapping = style();
        wrapping.wraps = true;
        setStyle(wrapping);
        setAlignment(Qt::AlignCenter);
    }

    // Its one line, where a wrapping label would guess a narrower width.
    QSize sizeHint() const override
    {
        // Rounded up with 2 to spare, so rounding does not break the text at its own hint. The
        // height is then asked for at that same width.
        const int width = int(std::ceil(QFontMetricsF(styledFont()).horizontalAdvance(text()))) + 2;
        return {width, heightForWidth(width)};
    }
};

// Handed as a function to the card's symbol and verdict, so the colour is worked out when asked
// for, not when the card is built.
QColor passInk()
{
    return Theme::readable(matchGreen());
}

QColor failInk()
{
    return Theme::readable(Theme::danger());
}

} // namespace

// The returned function captures nothing: file, guide and stop flag come in as arguments, so it
// can run on a worker thread without knowing a page.
BrandPreviewPage::Analyzer BrandPreviewPage::standardAnalyzer()
{
    return [](const QUrl& file, const BrandGuide& guide, const CancelFlag& stop) {
        return BrandPreview::analyze(file, guide, BrandPreview::kPreviewSpots, VisualAnalysis::layoutReaders().swatches,
                                     stop);
    };
}

QList<BrandPreview::Spot> BrandPreviewPage::offPaletteSpots(const QList<BrandPreview::Spot>& spots)
{
    QList<BrandPreview::Spot> off;
    for (const BrandPreview::Spot& spot : spots) {
        if (!spot.isOnBrand())
            off.append(spot);
    }
    return off;
}

// Zero gives the localized word; any other count is put together first and upper-cased as a whole,
// so the count phrase comes out in capitals too.
QString BrandPreviewPage::verdictText(qsizetype errors)
{
    if (errors == 0)
        return localized(u"PASS"_s);
    return (u"FAIL ("_s + countPhrase(errors, u"error"_s) + u')').toUpper();
}

// A spot of #1a2b3c whose nearest colour is #112233 reads "Colours — #1A2B3C is off palette,
// closest #112233"; without a nearest colour the line ends at "palette".
QString BrandPreviewPage::offPaletteLine(const BrandPreview::Spot& spot)
{
    QString line = u"Colours — "_s + spot.hex.toUpper() + u" is off palette"_s;
    if (spot.nearest)
        line += u", closest "_s + spot.nearest->hex.toUpper();
    return line;
}

// narrow is tested first and wins over compact: both true give 22 with -0.6, compact alone 26 with
// -1.4, neither 36 with -1.4.
BrandPreviewPage::TitleSize BrandPreviewPage::titleSize(bool narrow, bool compact)
{
    if (narrow)
        return {22, -0.6};
    return {compact ? 26.0 : 36.0, -1.4};
}

BrandPreviewPage::BrandPreviewPage(QUrl file, BrandGuide guide, std::function<void()> close, Analyzer analyzer,
                                   QWidget* parent)
    : QWidget(parent), file_(std::move(file)), guide_(std::move(guide)), close_(std::move(close)),
      watcher_(new QFutureWatcher<std::optional<BrandPreview::Result>>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* scroll = new QScrollArea(this);
    // The content follows the viewport's width, and with the horizontal bar off it scrolls only up
    // and down, so long lines have to wrap, shrink or be elided.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The first places in this column are fixed: back button 0, title 1, status row 2. relayout()
    // inserts at 3 and 4 by number, so a row added above the footer means changing those numbers.
    stack_ = new QVBoxLayout(content);
    auto* back = new BackButton;
    connect(back, &QAbstractButton::clicked, this, [this] { close_(); });
    stack_->addWidget(back, 0, Qt::AlignLeft);
    title_ = new ThemeText({.size = 36,
                            .weight = QFont::Bold,
                            .ink = [] { return Theme::text().resolve(); },
                            .leastScale = 0.5},
                           localized(u"Brand Guardian."_s));
    stack_->addWidget(title_);

    status_ = new QWidget;
    auto* statusRow = new QHBoxLayout(status_);
    statusRow->setContentsMargins(0, 40, 0, 40);
    statusRow->setSpacing(8);
    spinner_ = new TurningArc(14, [] { return Theme::textDim().resolve(); });
    statusLine_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                localized(u"Reading the layout…"_s));
    statusRow->addStretch(1);
    statusRow->addWidget(spinner_);
    statusRow->addWidget(statusLine_);
    statusRow->addStretch(1);
    stack_->addWidget(status_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch(1);
    footer->addWidget(new SignalSquare, 0, Qt::AlignVCenter);
    footer->addWidget(new FooterCaption(u"BRAND GUARDIAN · COLOURS · FONTS · LOGO · LEGAL TEXT — AGAINST THE BRAND BOOK"_s));
    footer->addStretch(1);
    stack_->addLayout(footer);
    // Takes up spare height, so the rows stay at the top of a tall page.
    stack_->addStretch(1);

    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    ViewEnvironment::follow<FormNarrowKey>(*this, [this] { relayout(); });
    // Sets margins, spacing and title size before the first show; result_ is still empty, so it
    // stops short of the picture.
    relayout();

    // Connected before setFuture(), so that even a job that ends at once is heard.
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] { display(watcher_->result()); });
    // The engine gets copies and the stop flag, never the page: the page
    // may go first, its watcher with it, and the answer then reaches no one.
    watcher_->setFuture(QtConcurrent::run(&workPool(), [analyzer = std::move(analyzer), file = file_, guide = guide_,
                                                        stop = stop_] { return analyzer(file, guide, *stop); }));
}

BrandPreviewPage::~BrandPreviewPage()
{
    // Only raises the flag and does not wait for the job. The job holds its own shared_ptr to the
    // flag, so it can go on reading it after the page is gone.
    stop_->cancel();
}

QString BrandPreviewPage::statusText() const
{
    // isHidden() is true for a row that was hidden itself, not for one whose page is not on screen
    // yet, so the text can be read before the first show. After a good result this is empty; after
    // a failed one it is the error line.
    return status_->isHidden() ? QString() : statusLine_->text();
}

QStringList BrandPreviewPage::colourLines() const
{
    QStringList lines;
    for (const ThemeText* line : colourLines_)
        lines.append(line->text());
    return lines;
}

// Runs once the analysis has ended. An empty result keeps the status row, without its spinner and
// with the error text, and no picture or card is built.
void BrandPreviewPage::display(std::optional<BrandPreview::Result> result)
{
    loading_ = false;
    result_ = std::move(result);
    spinner_->hide();
    if (!result_) {
        statusLine_->setText(localized(u"This file can't be previewed."_s));
        return;
    }
    status_->hide();
    // Needs result_ to be set already, as relayout() returns before the picture without it.
    relayout();
}

// May run any number of times: margins, spacing and title are set afresh on each call, while
// picture and card are replaced only when the picture's layout changes.
void BrandPreviewPage::relayout()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    const bool narrow = ViewEnvironment::value<FormNarrowKey>(*this);
    const int margin = compact ? 12 : 28;
    stack_->setContentsMargins(margin, margin, margin, margin);
    stack_->setSpacing(compact ? 14 : 20);
    const TitleSize size = titleSize(narrow, compact);
    ThemeText::Style style = title_->style();
    style.size = size.size;
    // The title's tracking is added to the theme's: a theme value of 0.2 on a wide page gives 0.2
    // - 1.4 = -1.2.
    style.letterSpacing = Theme::resolved().tracking + size.tracking;
    title_->setStyle(style);
    if (!result_)
        return;
    const auto layout = compact ? BrandSpotPicture::Layout::stacked : BrandSpotPicture::Layout::sideBySide;
    // The layout follows compact alone, so a change of narrow keeps both widgets. The card's
    // padding depends on compact too, which makes this one test enough for picture and card.
    if (picture_ && picture_->layout() == layout)
        return;
    // Both are null on the first pass, where delete does nothing. Later, deleting a widget also
    // takes it out of stack_, so the new pair goes in at the same places.
    delete picture_;
    delete card_;
    picture_ = new BrandSpotPicture(file_, result_->image, result_->spots, layout);
    // After the title: the back button, the title, then these two.
    stack_->insertWidget(3, picture_);
    // Place 2 is still held by status_, which is hidden but stays in the layout, so 3 and 4 fall
    // between it and the footer.
    card_ = checkCard(result_->spots);
    stack_->insertWidget(4, card_);
    // Only the side-by-side picture gets a fixed height; the stacked one is left to the column's
    // own sizing.
    if (layout == BrandSpotPicture::Layout::sideBySide)
        picture_->setFixedHeight(picture_->heightForWidth(0));
}

// Returns the card without a parent; relayout() puts it into stack_, which gives it one. On the
// way it points verdict_ and colourLines_ into the new card, so verdict() and colourLines() read
// what is shown.
QWidget* BrandPreviewPage::checkCard(const QList<BrandPreview::Spot>& spots)
{
    const QList<BrandPreview::Spot> off = offPaletteSpots(spots);
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    auto* card = new CardGround;
    auto* row = new QHBoxLayout(card);
    const int padding = compact ? 16 : 22;
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(14);
    // A layout with no spots has none off the palette and so counts as passed: it gets the check
    // mark and PASS, and the line below says that there was nothing to check.
    const bool passed = off.isEmpty();
    row->addWidget(new SymbolMark(passed ? u"checkmark.circle.fill"_s : u"xmark.circle.fill"_s,
                                  passed ? std::function<QColor()>(passInk) : std::function<QColor()>(failInk),
                                  kSymbolSide),
                   0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(6);
    auto* verdictRow = new QHBoxLayout;
    verdictRow->setSpacing(12);
    verdictRow->addWidget(new ThemeText({.size = 14,
                                         .weight = QFont::DemiBold,
                                         .tracking = true,
                                         .ink = [] { return Theme::text().resolve(); },
                                         .elide = Qt::ElideMiddle},
                                        displayName(file_)),
                          0, Qt::AlignVCenter);
    verdict_ = new Mono(verdictText(off.size()));
    ThemeText::Style verdictStyle = verdict_->style();
    verdictStyle.ink = passed ? std::function<QColor()>(passInk) : std::function<QColor()>(failInk);
    verdictStyle.leastScale = 1;
    verdict_->setStyle(verdictStyle);
    // Holds the verdict at its hinted width, so in a tight row the file name gives way and is cut
    // in the middle.
    verdict_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    verdictRow->addWidget(verdict_, 0, Qt::AlignVCenter);
    verdictRow->addStretch(1);
    words->addLayout(verdictRow);
    QStringList lines;
    // One summary line or one line per off colour, never both: six spots with two off give two
    // lines, six with none off give one.
    if (spots.isEmpty())
        lines.append(localized(u"Colours — no vector fills to check (raster isn't analysed by colour)"_s));
    else if (passed)
        lines.append(localized(u"Colours — all on palette"_s));
    for (const BrandPreview::Spot& spot : off)
        lines.append(offPaletteLine(spot));
    // The old pointers belong to the card relayout() has just deleted, so they are dropped before
    // the new lines go in.
    colourLines_.clear();
    for (const QString& text : lines) {
        auto* line = new ThemeText(
            {.size = 13, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}, text);
        colourLines_.append(line);
        words->addWidget(line);
    }
    row->addLayout(words, 1);
    return card;
}

bool BrandPreviewPage::event(QEvent* event)
{
    // Escape is the page's "Review" while it shows, before any shortcut of
    // the sheet below it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override tells Qt not to try shortcuts for this key; it then arrives as an
        // ordinary key press, and keyPressEvent() does the closing.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void BrandPreviewPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BrandPreviewPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Asks for the keyboard as the page comes up, since key events go to the focused widget first.
    setFocus(Qt::OtherFocusReason);
}

} // namespace tarnwick
