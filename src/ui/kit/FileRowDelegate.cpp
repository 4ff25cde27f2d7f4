/*
 * Draws file rows and lays failure texts over them as persistent editors. Opening an editor makes
 * the view call back here to create, fill and place it, and the last two ask the subclass's
 * `failure` for the text and the rectangle. Icons are looked up once per extension and kept for
 * the delegate's life.
 */
#include "ui/kit/FileRowDelegate.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractItemView>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>

namespace tarnwick {

FileRowDelegate::FileRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), icons_(std::make_unique<QFileIconProvider>())
{
}

// Defined here because the header only forward-declares QFileIconProvider, and the unique_ptr
// needs the full type to delete it.
FileRowDelegate::~FileRowDelegate() = default;

// The view must have its model already. A model reset drops the view's editors, so this has to run
// again after one.
void FileRowDelegate::openFailures(QAbstractItemView& view, const std::function<bool(const QModelIndex&)>& failed)
{
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex at = model->index(row, 0);
        const bool fails = failed(at);
        if (fails && !view.isPersistentEditorOpen(at))
            view.openPersistentEditor(at);
        else if (!fails && view.isPersistentEditorOpen(at))
            view.closePersistentEditor(at);
    }
}

QWidget* FileRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // A themed text, so its ink is asked again at every theme or
    // appearance change rather than kept from the palette it was made with.
    auto* text = new ThemeText({.size = kFailureSize, .tracking = true, .ink = [] { return Theme::dangerText(); },
                                .wraps = true},
                               {}, parent);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setContentsMargins(0, 2, 0, 0);
    text->setAutoFillBackground(false);
    return text;
}

void FileRowDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The cast relies on createEditor making a ThemeText; a subclass that makes another editor
    // must override this too.
    auto* text = static_cast<ThemeText*>(editor);
    // Only the text is used here; the rectangle is applied in updateEditorGeometry, from the row's
    // own rect.
    const std::optional<Failure> shown = failure(editor->geometry(), index);
    text->setText(shown ? shown->text : QString());
}

void FileRowDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    if (const std::optional<Failure> shown = failure(option.rect, index))
        editor->setGeometry(shown->rect);
}

void FileRowDelegate::paintFile(QPainter& painter, const QUrl& url, const QString& fileName, const QRect& icon,
                                const QRect& name, const QFont& font) const
{
    // The key is what follows the last dot, in lower case: "a.tar.gz" gives "gz", and "B.JPG"
    // shares with "c.jpg". A name without a dot is its own key.
    const QString suffix = fileName.section(u'.', -1).toLower();
    auto found = iconCache_.constFind(suffix);
    // The first file met with a suffix supplies the icon for the later ones.
    if (found == iconCache_.constEnd())
        found = iconCache_.insert(suffix, icons_->icon(QFileInfo(localPath(url))));
    found->paint(&painter, icon);
    painter.setFont(font);
    painter.setPen(Theme::text().resolve());
    // Cutting the middle keeps the start of the name and its extension readable.
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(fileName, Qt::ElideMiddle, name.width()));
}

bool FileRowDelegate::showsEditor(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // An option without an item view behind it counts as having no editor.
    return view && view->isPersistentEditorOpen(index);
}

} // namespace tarnwick
