/*
 * Decides which window previews a list of files and where keys pressed in that window go. toggle()
 * and follow() arrive from the app state's handlers; show() sends a single scene file or
 * unplayable video to its own window and gives the rest to the panel. urls_ and currentIndex_ say
 * what the panel shows and must be set before reloadPanel(). source_ remembers the window the user
 * came from, which is both the panel's parent and the first choice for passed-on keys.
 */
#include "ui/preview/QuickLook.h"

#include "media/previews/VideoPreviewTranscode.h"
#include "state/AppState.h"
#include "state/opening/ViewHandlers.h"
#include "ui/chrome/FunctionKeyBar.h"
#include "ui/fileviews/GridMove.h"
#include "ui/notifications/AppNotifier.h"
#include "ui/preview/FloatingWindows.h"
#include "ui/preview/QuickLookPanel.h"
#include "ui/scene/ModelPreview.h"
#include "ui/scene/ScenePreviewView.h"
#include "ui/videopeek/VideoPeek.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace tarnwick {
namespace {

bool isUnplayableVideo(const QUrl& url)
{
    // The suffix is lowered before the lookup, so CLIP.AVI and clip.avi are treated alike. Remote
    // URLs do not count as unplayable.
    return url.isLocalFile()
           && VideoPreviewTranscode::unplayableExtensions().contains(QFileInfo(url.fileName()).suffix().toLower());
}

bool isListKey(int key)
{
    switch (key) {
    case Qt::Key_Down: case Qt::Key_Up: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default: return false;
    }
}

// Read-only text widgets do not count as editing, so keys may still be passed to them; a spin box
// counts in any state.
bool isEditingText(const QWidget& widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

void centre(QWidget& panel, const QWidget* over)
{
    // Without a window to centre over, the primary screen's free area is used, and without a
    // screen the panel goes to the origin. For a 1000 by 800 area at the origin, a 720 by 560
    // panel lands at 140, 120.
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                : QRect(QPoint(), panel.size()));
    QRect frame(QPoint(), panel.size());
    frame.moveCenter(area.center());
    panel.move(frame.topLeft());
}

} // namespace

QuickLook& QuickLook::shared()
{
    // Allocated once and not deleted, so no destructor runs at exit after the QApplication is
    // gone.
    static QuickLook* instance = new QuickLook;
    return *instance;
}

void QuickLook::install(AppState& app)
{
    app.handlers().setQuickLookHandler([](const QList<QUrl>& urls) { shared().toggle(urls); });
    app.handlers().setQuickLookFollowHandler([](const QList<QUrl>& urls) { shared().follow(urls); });
}

bool QuickLook::isPanelVisible() const
{
    return panel_ && panel_->isVisible();
}

void QuickLook::closePanel()
{
    if (panel_)
        panel_->hide();
}

void QuickLook::toggle(const QList<QUrl>& urls)
{
    ModelPreview& models = ModelPreview::shared();
    VideoPeek& peek = VideoPeek::shared();
    // An open panel closes whatever urls holds. The other two windows close only for the very file
    // they show; for a different file control falls through to show().
    if (isPanelVisible())
        closePanel();
    else if (models.isVisible() && urls.size() == 1 && models.url() == urls.front())
        models.close();
    else if (peek.isVisible() && urls.size() == 1 && peek.url() == urls.front())
        peek.close();
    else
        show(urls);
}

void QuickLook::follow(const QList<QUrl>& urls)
{
    // Returning on an equal list also keeps the page: if the user has moved on to the second of
    // two files, a repeated report of the same selection does not jump back to the first.
    if (urls.isEmpty() || !isPanelVisible() || urls == urls_)
        return;
    urls_ = urls;
    currentIndex_ = 0;
    reloadPanel();
}

void QuickLook::show(const QList<QUrl>& urls)
{
    closeFloatingWindows(FloatingWindowKind::quickLook, nullptr);
    if (urls.isEmpty())
        return;
    // A 3-D or scene file opens in the 3-D window instead, unless that
    // window shows it already.
    ModelPreview& models = ModelPreview::shared();
    if (urls.size() == 1 && ScenePreviewView::canPreview(urls.front())) {
        if (!(models.isVisible() && models.url() == urls.front()))
            models.show(urls.front());
        return;
    }
    if (models.isVisible())
        models.close();
    // A video the desktop's player cannot be counted on to play opens in
    // the video peek, unless it shows that file already.
    VideoPeek& peek = VideoPeek::shared();
    if (urls.size() == 1 && isUnplayableVideo(urls.front())) {
        if (!(peek.isVisible() && peek.url() == urls.front()))
            peek.show(urls.front());
        return;
    }
    if (peek.isVisible())
        peek.close();
    urls_ = urls;
    currentIndex_ = 0;
    QWidget* active = QApplication::activeWindow();
    // If the panel itself is active, or no window of the application is, the earlier source stays,
    // so the panel does not become its own parent.
    if (active && active != panel_)
        source_ = active;

    // True on the first show, and again if the panel was destroyed along with its parent window,
    // which sets the QPointer to null.
    const bool fresh = !panel_;
    if (fresh)
        panel_ = new QuickLookPanel(source_);
    else if (source_ && panel_->parentWidget() != source_)
        panel_->setParent(source_, panel_->windowFlags());
    if (fresh || !panel_->isVisible())
        centre(*panel_, source_);
    reloadPanel(QuickLookPreview::Read::anew);
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
    panel_->setFocus();
}

void QuickLook::reloadPanel(QuickLookPreview::Read read)
{
    if (panel_)
        panel_->showItem(urls_, currentIndex_, read);
}

bool QuickLook::handleKey(const QKeyEvent& event)
{
    // Shift is not in the mask, so Shift+Space closes the panel as well.
    if (event.key() == Qt::Key_Space && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        closePanel();
        return true;
    }
    // The list gets its turn before paging. With two or more items passKeyToPane refuses left and
    // right, which is what lets them reach the code below.
    if (passKeyToPane(event))
        return true;
    // What stays with the panel: paging through its own items.
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && urls_.size() >= 2 && (event.key() == Qt::Key_Left || event.key() == Qt::Key_Right)) {
        const qsizetype step = event.key() == Qt::Key_Right ? 1 : -1;
        // Paging stops at the ends instead of wrapping: with 5 items at index 4, Right gives 5,
        // clamped back to 4. The key still counts as taken.
        currentIndex_ = std::clamp<qsizetype>(currentIndex_ + step, 0, urls_.size() - 1);
        reloadPanel();
        return true;
    }
    return false;
}

QWidget* QuickLook::targetWindow() const
{
    // Reached without a source when no window was active at the first show or the source has been
    // destroyed; then a visible window that is not a tool window and has a visible pane stands in.
    if (source_)
        return source_;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != panel_ && window->isVisible() && window->windowType() != Qt::Tool
            && FunctionKeyBar::hasVisiblePane(*window))
            return window;
    return nullptr;
}

bool QuickLook::passKeyToPane(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event.key();
    bool belongs = isListKey(key);
    if (!belongs && (key == Qt::Key_Left || key == Qt::Key_Right))
        belongs = urls_.size() < 2;
    if (!belongs && (key == Qt::Key_Left || key == Qt::Key_Right))
        return false;
    if (!belongs) {
        if (key == Qt::Key_Space || (modifiers & Qt::ShiftModifier))
            return false;
        const QString text = event.text();
        // Exactly one UTF-16 unit that is a letter or digit passes. Return, Tab and Escape fail
        // here and stay with the panel, as do characters outside the basic plane, which take two
        // units.
        if (text.size() != 1 || !text.at(0).isLetterOrNumber())
            return false;
    }

    QWidget* window = targetWindow();
    if (!window)
        return false;
    // A window remembers its focus widget while another window is active, so this finds the list
    // even though the panel holds the keyboard.
    QWidget* focus = window->focusWidget();
    if (!focus || focus == window || isEditingText(*focus))
        return false;
    // Item views handle arrow keys themselves and get the key press directly. With focus
    // elsewhere, keys that are grid moves go out as a signal, and the remaining ones, such as
    // letters, are still sent to the focus widget.
    if (qobject_cast<QAbstractItemView*>(focus) || !gridMove(key)) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, event.text(), event.isAutoRepeat(), ushort(event.count()));
        QCoreApplication::sendEvent(focus, &press);
    } else {
        Q_EMIT AppNotifier::shared().fileGridViewNavigate(key, (modifiers & Qt::ShiftModifier) != 0);
    }
    // Reports the key as taken even if the receiving widget ignored it, so the panel does not act
    // on it a second time.
    return true;
}

} // namespace tarnwick
