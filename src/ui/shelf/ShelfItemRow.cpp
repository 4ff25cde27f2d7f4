/*
 * Draws one entry of a pocket's list and turns pointer events into its actions. Two pieces of
 * state drive it: hover_ decides on the tint and the two buttons, and pressedAt_ holds a left
 * press until it becomes either a click, told by opened(), or a drag. The second text line follows
 * the store's snippets. Removing deletes the file on a worker thread and then asks the shelf to
 * reload; the row never deletes itself.
 */
#include "ui/shelf/ShelfItemRow.h"

#include "core/fileops/DragTypes.h"
#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "state/shelf/PocketCommands.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShelfLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace tarnwick {
namespace {

// The square the row's thumbnail is drawn in.
class ThumbBox : public QWidget {
public:
    // Only paints: the thumb belongs to the row, and each change it tells asks for a repaint.
    // Mouse events pass through, so a press on the picture counts as a press on the row.
    ThumbBox(ThumbView& thumb, QWidget* parent)
        : QWidget(parent)
        , thumb_(thumb)
    {
        setFixedSize(ShelfItemRow::kThumbSize, ShelfItemRow::kThumbSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&thumb_, &ThumbView::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        thumb_.paint(painter, QRectF(rect()), RowContext::of(*this));
    }

private:
    ThumbView& thumb_;
};

// The ink is handed over as a function, so the dim colour is resolved when that is called and not
// fixed here. Without `dim` the style keeps its default ink.
ThemeText* line(double size, bool dim, Qt::TextElideMode elide, QWidget* parent)
{
    ThemeText::Style style{.size = size, .face = ThemeText::Face::content, .tracking = true, .elide = elide};
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    return new ThemeText(style, {}, parent);
}

} // namespace

// thumb_ must exist before thumbBox_, which takes a reference to it; the order of the member
// declarations ensures this.
ShelfItemRow::ShelfItemRow(AppState& app, FileItem item, int pocket, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , item_(std::move(item))
    , pocket_(pocket)
    , thumb_(new ThumbView(this))
    , thumbBox_(new ThumbBox(*thumb_, this))
    , name_(line(10, false, Qt::ElideMiddle, this))
    , detail_(line(9, true, Qt::ElideRight, this))
    , copy_(ShelfLook::symbolButton(QStringLiteral("square.and.arrow.down"), localized(QStringLiteral("Copy to current folder")), this))
    , remove_(ShelfLook::symbolButton(QStringLiteral("xmark.circle.fill"), localized(QStringLiteral("Remove from pocket")), this))
{
    setAttribute(Qt::WA_Hover);
    setToolTip(localized(QStringLiteral("Click to open")));
    setAccessibleName(localized(QStringLiteral("Click to open")));
    thumb_->show(item_, kThumbSize, false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 3, 5, 3);
    row->setSpacing(6);
    row->addWidget(thumbBox_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(name_);
    lines->addWidget(detail_);
    row->addLayout(lines, 1);
    row->addSpacing(2);
    row->addWidget(copy_);
    row->addWidget(remove_);
    auto* chevron = new QLabel(this);
    QColor tertiary = Theme::textDim().resolve();
    // Scales the colour's own alpha instead of replacing it: 1.0 becomes 0.6, and 0.5 becomes 0.3.
    tertiary.setAlphaF(tertiary.alphaF() * 0.6);
    chevron->setPixmap(SymbolCatalog::tinted(QStringLiteral("chevron.right"), 10, tertiary, devicePixelRatioF()));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    for (QWidget* text : {static_cast<QWidget*>(name_), static_cast<QWidget*>(detail_)})
        text->setAttribute(Qt::WA_TransparentForMouseEvents);

    name_->setText(item_.name);
    // Hidden widgets take no room in the layout, so the text has that width until the pointer
    // comes.
    copy_->hide();
    remove_->hide();
    connect(copy_, &QAbstractButton::clicked, this, &ShelfItemRow::copyToCurrentFolder);
    connect(remove_, &QAbstractButton::clicked, this, &ShelfItemRow::removeFromPocket);
    connect(&app_.shelf(), &ShelfStore::snippetsChanged, this, &ShelfItemRow::follow);
    follow();
}

// Looks the snippet up by URL each time, so one that arrives after the row was made replaces the
// size.
void ShelfItemRow::follow()
{
    const auto snippet = app_.shelf().snippets().constFind(item_.url);
    detail_->setText(snippet != app_.shelf().snippets().cend() ? *snippet : formatBytes(item_.size));
}

// The caller owns the result; mouseMoveEvent hands it on to the QDrag.
QMimeData* ShelfItemRow::dragData() const
{
    auto* data = new QMimeData;
    data->setUrls({item_.url});
    DragTypes::markInternal(*data);
    return data;
}

// `false` asks for a copy instead of a move, and the list limits it to this one item.
void ShelfItemRow::copyToCurrentFolder() { app_.pockets().unloadPocket(pocket_, false, QList<FileItem>{item_}); }

void ShelfItemRow::removeFromPocket() { removing(&app_, item_.url); }

// Static, with arguments by value: they live in the coroutine's frame, so the row may be destroyed
// during the wait. Only the app is needed afterwards, and its QPointer is null if it went first.
QCoro::Task<> ShelfItemRow::removing(QPointer<AppState> app, QUrl url)
{
    const QUrl target = url;
    // GCC 12 destroys a temporary inside a co_await operand twice.
    const auto work = [target] { return ShelfStore::deleteItem(target); };
    co_await QtConcurrent::run(&workPool(), work);
    // The row goes with the reload that lists the pocket without the item.
    if (app)
        app->shelf().reload();
}

void ShelfItemRow::setHover(bool hover)
{
    if (hover_ == hover)
        return;
    hover_ = hover;
    copy_->setVisible(hover);
    remove_->setVisible(hover);
    update();
}

void ShelfItemRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHover(true);
}

// Moving onto one of the two buttons sends no leave event here, as they are children of the row,
// so they stay visible.
void ShelfItemRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHover(false);
}

void ShelfItemRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    event->accept();
}

// The distance is the sum of both axes. With a start distance of 10, a press at (20, 8) moved to
// (26, 11) gives 6 + 3 = 9 and may still be a click; at (27, 11) it gives 10 and the drag starts.
void ShelfItemRow::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs its own event loop until the drop: this press can then
    // neither start a second drag nor end as a click.
    pressedAt_.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(dragData());
    drag->setPixmap(thumb_->icon(RowContext::of(*this)).pixmap(kThumbSize, kThumbSize));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// A click needs a left press that did not become a drag and a release inside the row. The test
// comes before the reset, which happens on the release of any button.
void ShelfItemRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressedAt_.has_value() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressedAt_.reset();
    event->accept();
    if (click)
        Q_EMIT opened();
}

void ShelfItemRow::paintEvent(QPaintEvent*)
{
    if (!hover_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double radius = ShelfLook::cornerRadius();
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::accentTint());
}

} // namespace tarnwick
