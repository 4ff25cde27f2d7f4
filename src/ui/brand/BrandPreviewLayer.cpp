/*
 * Hosts at most one page, which showFile() swaps, over a ground that paintEvent() fills unless
 * clear() says no. Escape only calls close_ and hides nothing itself. Hiding comes from showFile()
 * without a file.
 */
#include "ui/brand/BrandPreviewLayer.h"

#include "core/theme/ThemeRoles.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {

BrandPreviewLayer::BrandPreviewLayer(MakePage makePage, std::function<bool()> clear, std::function<void()> close,
                                     QWidget* parent)
    : QWidget(parent), makePage_(std::move(makePage)), clear_(std::move(clear)), close_(std::move(close))
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

void BrandPreviewLayer::showFile(const std::optional<QUrl>& file)
{
    // page_ is a QPointer, so deleting the page also nulls it; without a file, or with a null from
    // makePage_, page() returns null.
    delete page_;
    file_ = file;
    if (!file) {
        hide();
        return;
    }
    page_ = makePage_(*file);
    if (page_)
        layout()->addWidget(page_);
    show();
    raise();
    setFocus();
}

void BrandPreviewLayer::paintEvent(QPaintEvent*)
{
    if (clear())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::pane().resolve());
}

void BrandPreviewLayer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close_();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace tarnwick
