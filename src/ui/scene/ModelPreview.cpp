#include "ui/scene/ModelPreview.h"

#include "ui/preview/FloatingWindows.h"
#include "ui/scene/ScenePreviewView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace tarnwick {
namespace {

// The window: closing it only hides it, and tells the owner.
class ModelPanel : public QWidget {
public:
    explicit ModelPanel(std::function<void()> closing) : QWidget(nullptr, Qt::Tool), closing_(std::move(closing)) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closing_();
        QWidget::closeEvent(event);
    }

private:
    std::function<void()> closing_;
};

} // namespace

ModelPreview& ModelPreview::shared()
{
    static auto* preview = new ModelPreview;
    return *preview;
}

void ModelPreview::makePanel()
{
    auto* panel = new ModelPanel([this] { closed(); });
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->resize(kWidth, kHeight);
    panel->setMinimumSize(kMinimumWidth, kMinimumHeight);
    preview_ = new ScenePreviewView(panel);
    preview_->onClose = [this] { close(); };
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(preview_);
    panel_ = panel;
}

void ModelPreview::show(const QUrl& url)
{
    if (!panel_)
        makePanel();
    url_ = url;
    panel_->setWindowTitle(url.fileName());
    preview_->load(url);
    if (!panel_->isVisible()) {
        fitToScreen(*panel_);
        if (const QScreen* screen = panel_->screen() ? panel_->screen() : QGuiApplication::primaryScreen())
            panel_->move(screen->availableGeometry().center() - QPoint(panel_->width() / 2, panel_->height() / 2));
        panel_->show();
    }
    panel_->raise();
}

void ModelPreview::close()
{
    if (panel_)
        panel_->hide();
    closed();
}

void ModelPreview::closed()
{
    if (preview_)
        preview_->reset();
    url_.clear();
}

bool ModelPreview::isVisible() const
{
    return panel_ && panel_->isVisible();
}

} // namespace tarnwick
