/*
 * Turns a FontPanel into a configured QFileDialog and awaits the user's choice in a coroutine, so
 * the caller is suspended, not blocked, while the dialog is open.
 */
#include "ui/fonts/FontPanels.h"

#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QPointer>

#include <algorithm>

namespace tarnwick {
namespace {

QString fontFilter()
{
    QStringList patterns;
    // Each extension is listed in both cases, then sorted: otf and ttf give "*.OTF *.TTF *.otf
    // *.ttf", whatever order the library names them in.
    for (const QString& extension : FontLibrary::fontExtensions())
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    std::sort(patterns.begin(), patterns.end());
    return localized(QStringLiteral("Fonts")) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QFileDialog* makeDialog(QWidget* parent, const FontPanel& panel)
{
    auto* dialog = new QFileDialog(parent, panel.message);
    // Qt's own dialog is required: the folder branch below reaches into its item views, which a
    // native dialog does not have.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setLabelText(QFileDialog::Accept, panel.accept);
    if (panel.kind == FontPanel::Kind::fontFiles) {
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setNameFilter(fontFilter());
    } else {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        // The folder mode takes one folder; its own views take several.
        for (auto* view : dialog->findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    return dialog;
}

} // namespace

FontChooser windowModalFontChooser(QWidget& parent)
{
    // The chooser may be kept longer than the parent widget; once that is gone it answers an empty
    // list and opens nothing.
    QPointer<QWidget> owner(&parent);
    return [owner](const FontPanel& panel) -> QCoro::Task<QList<QUrl>> {
        if (!owner)
            co_return QList<QUrl>();
        QCoro::Task<QList<QUrl>> choosing = chosenLocalItems(makeDialog(owner, panel));
        QList<QUrl> chosen = co_await choosing;
        co_return chosen;
    };
}

} // namespace tarnwick
