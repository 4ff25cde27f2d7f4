/*
 * Shows a document as a column of page widgets, or passes the URL to a QuickLookPreview. setUrl()
 * numbers the request and reads on the work pool; the answer leads to showDocument() or
 * showQuickLook(). Page heights are set from the page sizes before any picture exists, so
 * scrolling works at once, and drawVisible() asks for pictures of the pages in view after a load,
 * a scroll or a resize. View and drawing jobs share the Document, whose lock lets one job at a
 * time use Poppler.
 */
#include "ui/preview/PdfPagesView.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "ui/preview/QuickLookPreview.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <poppler-qt6.h>

#include <algorithm>

namespace tarnwick {

// Poppler draws one page at a time per document, so the pages of one
// document queue on its lock.
struct PdfPagesView::Document {
    std::unique_ptr<Poppler::Document> pdf;
    // Filled by read() before the document is handed on and not changed after, so the main thread
    // reads it without the lock.
    QList<QSizeF> pageSizes; // in points
    QMutex lock;

    // Runs on a worker. Null stands for every failure, a document that needs a password included,
    // and sends the view to Quick Look.
    static std::shared_ptr<Document> read(const QUrl& url)
    {
        const WholeFile file = readWholeFile(nativePath(url), kDocumentLimit);
        if (file.error != 0)
            return nullptr;
        auto document = std::make_shared<Document>();
        document->pdf = Poppler::Document::loadFromData(file.content);
        if (!document->pdf || document->pdf->isLocked() || document->pdf->numPages() < 1)
            return nullptr;
        document->pdf->setRenderHint(Poppler::Document::Antialiasing);
        document->pdf->setRenderHint(Poppler::Document::TextAntialiasing);
        for (int index = 0; index < document->pdf->numPages(); ++index) {
            const std::unique_ptr<Poppler::Page> page = document->pdf->page(index);
            const QSizeF size = page ? page->pageSizeF() : QSizeF();
            // A page without a usable size still gets an entry, so that indexes match the page
            // numbers and heightFor() never divides by zero.
            document->pageSizes.append(size.isEmpty() ? QSizeF(612, 792) : size);
        }
        return document;
    }

    QImage draw(int index, int width)
    {
        const QMutexLocker locked(&lock);
        const std::unique_ptr<Poppler::Page> page = pdf->page(index);
        if (!page)
            return {};
        // Sizes are in points, 72 to the inch: a page 612 points wide drawn 1224 pixels wide needs
        // 144 dpi.
        const double dpi = 72.0 * width / std::max(1.0, pageSizes.value(index).width());
        return page->renderToImage(dpi, dpi);
    }
};

// One page: white until drawn, then its picture scaled to the width.
class PdfPagesView::Page : public QWidget {
public:
    Page(QSizeF points, QWidget* parent) : QWidget(parent), points_(points) {}

    // Keeps the page's proportions: 612 by 792 points at width 600 gives 776.
    int heightFor(int width) const { return int(std::lround(width * points_.height() / points_.width())); }
    QImage picture;
    // The width in device pixels last asked for, set when the job is posted and not when it ends,
    // so scrolling meanwhile does not ask again.
    int requestedWidth = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!picture.isNull()) {
            // The picture is in device pixels and may date from another view width, so it seldom
            // matches the widget's size exactly.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(rect()), picture);
        }
    }

private:
    QSizeF points_;
};

PdfPagesView::PdfPagesView(QWidget* parent)
    : QWidget(parent), stack_(new QStackedLayout(this)), scroll_(new QScrollArea(this)), column_(new QWidget),
      columnLayout_(new QVBoxLayout(column_)), quickLook_(new QuickLookPreview(this)), label_(new QLabel(this))
{
    columnLayout_->setContentsMargins(8, 8, 8, 8);
    columnLayout_->setSpacing(8);
    scroll_->setWidget(column_);
    // The column takes the viewport's width, and placePages() makes the pages fit it, so no
    // horizontal bar is needed.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stack_->addWidget(scroll_);
    stack_->addWidget(quickLook_);
    stack_->setCurrentWidget(quickLook_);

    label_->setObjectName(QStringLiteral("pageLabel"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setMinimumWidth(44);
    label_->setFixedHeight(20);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    label_->setFont(font);
    label_->hide();

    // The one page follower of the view.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        followPage();
        drawVisible();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
}

PdfPagesView::~PdfPagesView() = default;

bool PdfPagesView::showsPages(const QUrl& url)
{
    const QString ext = pathExtension(url.fileName()).toLower();
    return ext == u"pdf" || ext == u"ai";
}

int PdfPagesView::pageCount() const
{
    return document_ ? int(document_->pageSizes.size()) : 0;
}

int PdfPagesView::drawnPages() const
{
    return int(std::count_if(pages_.cbegin(), pages_.cend(), [](const Page* page) { return !page->picture.isNull(); }));
}

void PdfPagesView::setUrl(const std::optional<QUrl>& url)
{
    const auto path = [](const std::optional<QUrl>& of) { return of ? localPath(*of) : QString(); };
    // set_ lets a first call with no URL through, though it equals the initial url_. Comparing
    // has_value() keeps no URL apart from a URL with an empty path.
    if (set_ && url_.has_value() == url.has_value() && path(url_) == path(url))
        return;
    set_ = true;
    url_ = url;
    // Raised before the Quick Look branch too, so that a read still running for an earlier
    // document cannot replace what is shown now.
    const qint64 load = ++load_;
    if (!url || !showsPages(*url)) {
        showQuickLook();
        return;
    }
    // The stack is left as it is, so the earlier pages or preview stay in sight until the read
    // answers.
    showing_ = Showing::loading;
    ++reads_;
    QPointer<PdfPagesView> self(this);
    const QUrl target = *url;
    answerOnMainThread(
        workPool(), [target] { return Document::read(target); },
        [self, load](std::shared_ptr<Document> document) {
            if (!self || load != self->load_)
                return;
            if (document)
                self->showDocument(std::move(document));
            else
                self->showQuickLook();
            // Sent after a read, whether it gave pages or not; the direct way to Quick Look above
            // does not send it.
            Q_EMIT self->loaded();
        });
}

void PdfPagesView::showQuickLook()
{
    // Jobs still drawing these pages hold the document themselves and reach a page through a
    // QPointer, so deleting here leaves them nothing dangling.
    qDeleteAll(pages_);
    pages_.clear();
    document_.reset();
    showing_ = Showing::quickLook;
    stack_->setCurrentWidget(quickLook_);
    quickLook_->setUrl(url_);
    label_->hide();
}

void PdfPagesView::showDocument(std::shared_ptr<Document> document)
{
    qDeleteAll(pages_);
    pages_.clear();
    document_ = std::move(document);
    for (const QSizeF& size : std::as_const(document_->pageSizes)) {
        auto* page = new Page(size, column_);
        columnLayout_->addWidget(page);
        // Shown now, not on the layout's later turn: until then the layout
        // gives a page no place, and a page asked for at once (showPage)
        // would be looked for at the top.
        page->show();
        pages_.append(page);
    }
    showing_ = Showing::pages;
    stack_->setCurrentWidget(scroll_);
    current_ = 0;
    scroll_->verticalScrollBar()->setValue(0);
    // Must come before followPage() and drawVisible(), which both go by the pages' geometry.
    placePages();
    label_->setVisible(pages_.size() >= 2);
    label_->raise();
    // Called directly because the scroll bar sends no signal when it already stood at 0.
    followPage();
    placeLabel();
    drawVisible();
}

void PdfPagesView::placePages()
{
    // 16 is the column's left and right margins of 8; the floor of 1 keeps heights from going
    // negative in a very narrow view.
    const int width = std::max(1, scroll_->viewport()->width() - 16);
    for (Page* page : std::as_const(pages_))
        page->setFixedHeight(page->heightFor(width));
    // Callers read the page places straight after, so the column is resized now and not left to
    // the event loop.
    column_->adjustSize();
}

void PdfPagesView::drawVisible()
{
    if (!document_)
        return;
    const int scrolled = scroll_->verticalScrollBar()->value();
    // In the column's coordinates: scrolled to 1500 with a viewport 700 high, it covers 1500 up to
    // 2200.
    const QRect seen(0, scrolled, scroll_->viewport()->width(), scroll_->viewport()->height());
    // In device pixels: a viewport 816 wide at ratio 2 asks for 1600, and one 1216 wide would ask
    // for 2400 but is held to 2000.
    const int width = std::min(kPageEdge, int(std::lround((scroll_->viewport()->width() - 16) * devicePixelRatioF())));
    for (int index = 0; index < pages_.size(); ++index) {
        Page* page = pages_[index];
        // A page is drawn again only for a greater width; when the view narrows, the larger
        // picture is scaled down.
        if (!page->geometry().intersects(seen) || page->requestedWidth >= width || width < 1)
            continue;
        page->requestedWidth = width;
        const std::shared_ptr<Document> document = document_;
        QPointer<Page> target(page);
        QPointer<PdfPagesView> self(this);
        answerOnMainThread(
            workPool(), [document, index, width] { return document->draw(index, width); },
            [self, target, document, index](const QImage& picture) {
                // The answer holds the document too, so its address cannot be reused by a newer
                // one and comparing the pointers is enough.
                if (!self || !target || self->document_ != document)
                    return;
                target->picture = picture;
                target->update();
                Q_EMIT self->pageDrawn(index);
            });
    }
}

void PdfPagesView::followPage()
{
    if (pages_.isEmpty())
        return;
    // The last page starting at or above the middle wins. With tops at 8, 792 and 1576, a viewport
    // 700 high scrolled to 500 has its middle at 850, which gives the second page.
    const int middle = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() / 2;
    int current = 0;
    for (int index = 0; index < pages_.size(); ++index)
        if (pages_[index]->geometry().top() <= middle)
            current = index;
    // At the very top the first page counts, whatever lies at the middle.
    if (scroll_->verticalScrollBar()->value() == 0)
        current = 0;
    current_ = current;
    label_->setText(QStringLiteral("%1 / %2").arg(current_ + 1).arg(pages_.size()));
    placeLabel();
}

void PdfPagesView::showPage(int index)
{
    if (index < 0 || index >= pages_.size())
        return;
    // Leaves the gap above the page in view; the first page, at 8, scrolls to 0. The bar stops at
    // its end, so followPage() decides the current page and may settle on another than the one
    // asked for.
    scroll_->verticalScrollBar()->setValue(pages_[index]->geometry().top() - columnLayout_->spacing());
    followPage();
}

void PdfPagesView::placeLabel()
{
    label_->adjustSize();
    const int width = std::max(44, label_->sizeHint().width() + 12);
    // Sits 10 from the right and bottom edges. A hint of 40 gives a width of 52, so in a view 800
    // wide the label starts at 738.
    label_->setGeometry(this->width() - 10 - width, height() - 10 - 20, width, 20);
}

void PdfPagesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Heights follow the new width first, since they decide which pages are in view and need
    // drawing.
    placePages();
    placeLabel();
    drawVisible();
}

void PdfPagesView::restyle()
{
    // The name in HexArgb form carries the 0.8 opacity into the style sheet, so the page shows
    // faintly through the label.
    QColor base = Theme::base().resolve();
    base.setAlphaF(0.8);
    label_->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: 0 6px; }")
                              .arg(base.name(QColor::HexArgb), Theme::text().resolve().name(QColor::HexArgb))
                              .arg(Theme::cornerRadius()));
    // With glass the fill is transparent and lets what lies behind show. Scroll area, viewport and
    // column all get the same palette so that none of them paints a different ground.
    const QColor fill = Theme::resolved().glass ? QColor(Qt::transparent) : Theme::pane().resolve();
    QPalette palette = scroll_->palette();
    palette.setColor(QPalette::Window, fill);
    scroll_->setPalette(palette);
    scroll_->viewport()->setPalette(palette);
    column_->setPalette(palette);
}

} // namespace tarnwick
