#include "ui/visualsearch/PasteMonitor.h"

#include "media/images/ImageFormat.h"
#include "ui/visualsearch/VisualSearchState.h"
#include "ui/visualsearch/WordsField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

namespace tarnwick {

PasteMonitor::PasteMonitor(WordsField& field, VisualSearchState& state, std::function<bool()> shown,
                           QObject* parent)
    : QObject(parent), field_(&field), state_(state), shown_(std::move(shown))
{
    field.installEventFilter(this);
}

bool PasteMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the field is being destroyed it still sends
    // events (its focus going), and reading the guarded pointer then would
    // cast what is no longer a words field.
    if (event->type() != QEvent::KeyPress || watched != field_)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Insert is a paste too, but only Ctrl+V is the picture's key.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() != Qt::Key_V || held != Qt::ControlModifier || !field_->hasFocus() || (shown_ && !shown_()))
        return false;
    return paste();
}

bool PasteMonitor::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile() || !ImageFormat::fromURL(url))
            continue;
        // Only the first picture is tried; one that cannot be decoded
        // leaves the paste to the text or the picture data.
        const QPointer<PasteMonitor> self(this);
        state_.takePicture({url}, [self](const QUrl&) {
            if (self)
                self->pasteTextOrData(true);
        });
        return true;
    }
    return pasteTextOrData(false);
}

bool PasteMonitor::pasteTextOrData(bool insertText)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (data->hasText()) {
        if (insertText && field_)
            field_->paste();
        return false;
    }
    if (!data->hasImage())
        return false;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull())
        return false;
    state_.pastePicture(picture);
    return true;
}

} // namespace tarnwick
