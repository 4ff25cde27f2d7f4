/*
 * Turns a URL into one of four stacked pages: blank, picture, text or card. setUrl blanks the view
 * and raises load_, readLatest reads the file on the work pool, and apply fills the page that fits
 * the content. For an office document the card is only the first answer: showFirstPage starts a
 * second, slower job whose picture takes the card's place. The reads end in callbacks that compare
 * the load they began with against load_, so a late answer can't overwrite a newer file.
 */
#include "ui/preview/QuickLookPreview.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileFormatting.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/jobs/CancelFlag.h"
#include "media/previews/OfficeFirstPage.h"
#include "platform/threads/WorkPool.h"
#include "platform/time/Clock.h"
#include "ui/kit/FittedPicture.h"
#include "ui/kit/ThemeText.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace tarnwick {
namespace {

constexpr int kIconSize = 128;

// Office conversions run one at a time (LibreOffice takes seconds each) on
// a thread of their own, so they never hold the work pool's threads.
QThreadPool& officePool()
{
    // The pool is never deleted: its destructor would wait at exit for a conversion still running.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle once it suspends at co_await.
QCoro::Task<> readFirstPage(QPointer<QuickLookPreview> view, QUrl url,
                            std::shared_ptr<const ThumbnailGenerator> generator, std::shared_ptr<const CancelFlag> cancel,
                            std::function<void(const QImage&)> apply)
{
    QFuture<std::optional<QImage>> reading = QtConcurrent::run(&officePool(), [url, generator, cancel] {
        // A job may have waited in the queue behind another conversion. If its file was left
        // meanwhile, it ends here without starting LibreOffice.
        if (cancel->isCancelled())
            return std::optional<QImage>();
        return OfficeFirstPage::read(url, QuickLookPreview::kPictureEdge, *generator, cancel);
    });
    const std::optional<QImage> page = co_await reading;
    // The view is tested first because apply works on a raw pointer to it. The flag is tested
    // again because it may have been set after the page was made.
    if (view && page && !cancel->isCancelled())
        apply(*page);
}

// Unlike the first page, this read has no cancel flag: it runs to its end, and readLatest's
// callback drops the result when the load is old.
QCoro::Task<> readContent(QPointer<QuickLookPreview> view, QUrl url, std::shared_ptr<const ThumbnailGenerator> generator,
                          std::function<void(const QuickLookContent&)> apply)
{
    QFuture<QuickLookContent> reading = QtConcurrent::run(&workPool(), [url, generator] {
        return QuickLookContent::read(url, QuickLookPreview::kPictureEdge, *generator);
    });
    const QuickLookContent content = co_await reading;
    if (view)
        apply(content);
}

ThemeText* cardText(double size, QFont::Weight weight, bool dim, QWidget* parent)
{
    ThemeText::Style style;
    style.size = size;
    style.weight = weight;
    style.tracking = true;
    // Only the name, the one line that isn't dim, may wrap.
    style.wraps = !dim;
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    auto* text = new ThemeText(style, {}, parent);
    text->setAlignment(Qt::AlignCenter);
    return text;
}

} // namespace

QuickLookPreview::QuickLookPreview(QWidget* parent) : QuickLookPreview(ThumbnailGenerator::system(), parent) {}

// The labels take card_ as their parent, so card_ must stay declared before them in the class:
// members are initialised in the order of declaration, not of this list.
QuickLookPreview::QuickLookPreview(std::shared_ptr<const ThumbnailGenerator> generator, QWidget* parent)
    : QWidget(parent), generator_(std::move(generator)), clock_(Clock::system()), pages_(new QStackedLayout(this)),
      blank_(new QWidget(this)), picture_(new FittedPicture(this)), text_(new QPlainTextEdit(this)),
      card_(new QWidget(this)), icon_(new QLabel(card_)), name_(cardText(14, QFont::DemiBold, false, card_)),
      kind_(cardText(11, QFont::Normal, true, card_)), size_(cardText(11, QFont::Normal, true, card_))
{
    text_->setReadOnly(true);
    // Keys belong to the window around the preview (paging, the list).
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    icon_->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    // This stretch and the one at the end share the spare height, which keeps the card's lines in
    // the middle.
    column->addStretch();
    column->addWidget(icon_);
    column->addWidget(name_);
    column->addWidget(kind_);
    column->addWidget(size_);
    column->addStretch();

    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(blank_);
    pages_->addWidget(picture_);
    pages_->addWidget(text_);
    pages_->addWidget(card_);
    pages_->setCurrentWidget(blank_);

    // With this as the context, the connection ends with the view, though the notifier is shared
    // and lives on.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
}

QuickLookPreview::~QuickLookPreview() { stopFirstPage(); }

void QuickLookPreview::stopFirstPage()
{
    if (firstPage_)
        firstPage_->cancel();
    // The running job holds its own share of the flag, so it still sees the cancel after this
    // reset and after the view is destroyed.
    firstPage_.reset();
}

void QuickLookPreview::setUrl(const std::optional<QUrl>& url, Read read)
{
    if (url == url_ && read == Read::whenNew)
        return;
    stopFirstPage();
    url_ = url;
    shown_.reset();
    cardItem_.reset();
    pages_->setCurrentWidget(blank_);
    // Counted even when there is no URL, or a read still under way for the former file would fill
    // the blank view.
    ++load_;
    loading_ = url.has_value();
    const Clock::Duration now = clock_->now();
    // With changes at 0, 50 and 100 ms, the first reads at once. The other two come 50 ms after
    // the one before, less than 80, so they wait; at 130 ms the second finds load_ moved on, and
    // at 180 ms the third reads.
    const bool rapid = changed_ && now - *changed_ < kRapidChange;
    changed_ = now;
    if (!url)
        return;
    if (rapid)
        readWhenRested(load_);
    else
        readLatest();
}

void QuickLookPreview::setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

QCoro::Task<> QuickLookPreview::readWhenRested(qint64 load)
{
    // The view may be destroyed and the clock replaced during the sleep, so both are held here
    // rather than reached through this.
    QPointer<QuickLookPreview> self(this);
    std::shared_ptr<Clock> clock = clock_;
    co_await clock->sleep(kRapidChange);
    if (self && self->load_ == load)
        self->readLatest();
}

// Needs a URL: setUrl calls it only with one, and readWhenRested only while its load is still the
// latest.
void QuickLookPreview::readLatest()
{
    const qint64 load = load_;
    readContent(this, *url_, generator_, [this, load](const QuickLookContent& content) {
        if (load == load_)
            apply(content);
    });
}

void QuickLookPreview::apply(const QuickLookContent& content)
{
    loading_ = false;
    shown_ = content.kind;
    switch (content.kind) {
    case QuickLookContent::Kind::picture:
        picture_->setPicture(content.picture);
        pages_->setCurrentWidget(picture_);
        break;
    case QuickLookContent::Kind::text:
        text_->setPlainText(content.text);
        pages_->setCurrentWidget(text_);
        break;
    case QuickLookContent::Kind::card:
        // Set before restyle, which draws the icon from it.
        cardItem_ = content.item;
        name_->setText(content.item.name);
        kind_->setText(content.item.kind);
        size_->setText(content.item.isDirectory ? QString() : formatBytes(content.item.size));
        size_->setVisible(!content.item.isDirectory);
        restyle();
        pages_->setCurrentWidget(card_);
        if (OfficeFirstPage::isOfficeDocument(content.item))
            showFirstPage(content.item.url);
        break;
    }
    Q_EMIT loaded();
}

void QuickLookPreview::showFirstPage(const QUrl& url)
{
    firstPage_ = std::make_shared<CancelFlag>();
    const qint64 load = load_;
    readFirstPage(this, url, generator_, firstPage_, [this, load](const QImage& page) {
        if (load != load_)
            return;
        // The conversion is over, so the flag is dropped without being cancelled.
        firstPage_.reset();
        // Without a card item, a later theme change no longer builds an icon for the hidden card.
        cardItem_.reset();
        shown_ = QuickLookContent::Kind::picture;
        picture_->setPicture(page);
        pages_->setCurrentWidget(picture_);
        Q_EMIT loaded();
    });
}

// The palette holds resolved colours and the icon is a finished pixmap, so both have to be made
// again at each theme change, and the icon also for each new card.
void QuickLookPreview::restyle()
{
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Theme::text().resolve());
    text_->setPalette(palette);
    if (cardItem_)
        icon_->setPixmap(IconCache::shared().icon(*cardItem_, false, kIconSize).pixmap(kIconSize, kIconSize));
}

// These read the widgets, which setUrl doesn't clear: after a move from a text to a picture,
// text() still gives the old text. shown() tells which page counts.
const QImage& QuickLookPreview::picture() const { return picture_->picture(); }
QString QuickLookPreview::text() const { return text_->toPlainText(); }
QString QuickLookPreview::cardName() const { return name_->text(); }
QString QuickLookPreview::cardKind() const { return kind_->text(); }
QString QuickLookPreview::cardSize() const { return size_->text(); }

} // namespace tarnwick
