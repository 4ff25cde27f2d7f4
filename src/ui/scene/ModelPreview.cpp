/*
 * Keeps one panel for the whole run, built on the first show and then hidden and reused. Each way
 * of closing ends in closed(), which resets the view and clears the URL.
 */
#include "ui/scene/ModelPreview.h"

#include "ui/preview/ClosingPanel.h"
#include "ui/preview/FloatingWindows.h"
#include "ui/scene/ScenePreviewView.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tarnwick {

ModelPreview& ModelPreview::shared()
{
    // Never deleted, so it has no destructor running during static teardown at exit.
    static auto* preview = new ModelPreview;
    return *preview;
}

void ModelPreview::makePanel()
{
    auto* panel = new ClosingPanel(Qt::Tool, [this] { closed(); });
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
    presentFloating(*panel_);
}

void ModelPreview::close()
{
    if (panel_)
        panel_->hide();
    closed();
}

void ModelPreview::closed()
{
    // Null when close() comes before any show.
    if (preview_)
        preview_->reset();
    url_.clear();
}

bool ModelPreview::isVisible() const
{
    return panel_ && panel_->isVisible();
}

} // namespace tarnwick
