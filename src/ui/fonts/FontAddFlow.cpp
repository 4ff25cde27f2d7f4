/*
 * Runs the steps behind an Add menu, from the click on a row to the new fonts, folder or
 * collection being shown. Each row goes through begin(), which puts the menu away and defers the
 * real work to the event loop. That work either opens a file panel in a coroutine, or switches the
 * state to naming, which commitNaming() or cancelNaming() later ends. The flow holds no progress
 * of its own: the naming mode and the draft name live in the shared state.
 */
#include "ui/fonts/FontAddFlow.h"

#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"
#include "ui/fonts/FontManagerState.h"

#include <QPointer>
#include <QTimer>

namespace tarnwick {

using Naming = FontManagerState::Naming;
using Kind = FontLibrarySection::Kind;

FontAddFlow::FontAddFlow(FontManagerState& state, FontChooser chooser, QObject* parent)
    : QObject(parent), state_(state), chooser_(std::move(chooser))
{
}

QList<FontAddFlow::Row> FontAddFlow::rows()
{
    // Wraps a row's work so that a click cannot skip begin(). The action is copied into the
    // closure, which may therefore outlive this call.
    const auto wrapped = [this](std::function<void()> action) { return [this, action] { begin(action); }; };
    return {
        {QStringLiteral("Collection"),
         localized(QStringLiteral("A new collection — fonts are added to it from their context menu")),
         wrapped([this] { state_.setNaming(Naming::collection); })},
        {QStringLiteral("Font"), localized(QStringLiteral("Font files from anywhere; they stay where they are")),
         wrapped([this] { chooseFontFiles(); })},
        {QStringLiteral("Watched folder"),
         localized(QStringLiteral("A folder on disk — fonts added to it later appear by themselves")),
         wrapped([this] { chooseWatchedFolders(); })},
        {QStringLiteral("Folder"), localized(QStringLiteral("A new empty folder in the library — drop fonts into it")),
         wrapped([this] { state_.setNaming(Naming::folder); })},
    };
}

void FontAddFlow::begin(std::function<void()> action)
{
    state_.setAddMenu(false);
    state_.setDraftName(QString());
    // After the click is handled and the menu told to close.
    QTimer::singleShot(0, this, std::move(action));
}

QCoro::Task<> FontAddFlow::chooseFontFiles()
{
    // The flow may be destroyed while the panel is open, so this guard is checked after the wait,
    // before any member is touched.
    QPointer<FontAddFlow> self(this);
    const FontPanel panel{FontPanel::Kind::fontFiles, localized(QStringLiteral("Add")),
                          localized(QStringLiteral("Choose font files — they stay where they are"))};
    // The panel and the task are locals of the coroutine and so stay alive while it is suspended.
    QCoro::Task<QList<QUrl>> choosing = chooser_(panel);
    const QList<QUrl> chosen = co_await choosing;
    if (!self || chosen.isEmpty())
        co_return;
    FontLibrary& library = state_.library();
    for (const QUrl& item : chosen)
        library.add(item);
    state_.select(FontLibrarySection::of(Kind::files));
}

QCoro::Task<> FontAddFlow::chooseWatchedFolders()
{
    QPointer<FontAddFlow> self(this);
    const FontPanel panel{FontPanel::Kind::watchedFolders, localized(QStringLiteral("Watch")),
                          localized(QStringLiteral("Choose folders with fonts — new fonts in them appear here by "
                                                   "themselves"))};
    QCoro::Task<QList<QUrl>> choosing = chooser_(panel);
    const QList<QUrl> chosen = co_await choosing;
    if (!self || chosen.isEmpty())
        co_return;
    FontLibrary& library = state_.library();
    for (const QUrl& folder : chosen)
        library.addFolder(folder);
    // The list cannot be empty here, so there is a first folder to show.
    state_.select(FontLibrarySection::ofFolder(chosen.front()));
}

void FontAddFlow::commitNaming()
{
    const std::optional<Naming> naming = state_.naming();
    if (!naming)
        return;
    // The draft is read before the state is cleared below. Because naming has ended by the time
    // anything is created, a second commit set off on the way finds nothing to do.
    QString name = trimmedOfSpacesAndTabs(state_.draftName());
    state_.setNaming(std::nullopt);
    state_.setDraftName(QString());
    if (name.isEmpty())
        return;
    FontLibrary& library = state_.library();
    // For a folder, "  Old:Serif " is trimmed to "Old:Serif" and becomes "Old-Serif"; a collection
    // keeps its colon. If the library makes no folder, the section shown stays as it is.
    if (*naming == Naming::folder) {
        // The library makes "/" a "-"; ":" is no better in a folder's name.
        if (const std::optional<QUrl> made = library.newFolder(name.replace(u':', u'-')))
            state_.select(FontLibrarySection::ofFolder(*made));
        return;
    }
    library.createCollection(name);
    state_.select(FontLibrarySection::ofCollection(name));
}

void FontAddFlow::cancelNaming()
{
    state_.setNaming(std::nullopt);
    state_.setDraftName(QString());
}

} // namespace tarnwick
