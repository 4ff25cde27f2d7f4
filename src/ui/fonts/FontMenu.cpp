/*
 * Fills a menu with the font manager's entries for a selection of files and folders, and carries
 * out what they do. Entries for font files are decided at once from their names and the library's
 * state, while possible folders are looked into by a deferred step that adds its entries later.
 * The actions run after the menu was built, so they hold guarded pointers and check them before
 * use. They end in a notice or in reveal, which leaves a request with the library and has the bars
 * show the font manager.
 */
#include "ui/fonts/FontMenu.h"

#include "actions/opening/OpeningPlan.h"
#include "core/files/ArchiveExtensions.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/time/Clock.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "state/opening/ViewHandlers.h"
#include "ui/menus/MenuModel.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::FontMenu {
namespace {

// At most this many selected folders are looked into, each until its
// first font, its 3000th entry or half a second.
constexpr qsizetype kMostFolders = 12;
constexpr int kMostEntries = 3000;
// With the folder cap, the time limits add up to 12 × 0.5 = 6 seconds for one selection.
constexpr double kMostSeconds = 0.5;

QString noticeTitle() { return localized(u"Font Manager"_s); }

// The path the library keeps for a file or folder.
QString libraryPath(const QUrl& url) { return QDir::cleanPath(localPath(url)); }

// Takes the last suffix only, in lower case: "Inter.TTF" gives "ttf", "a.tar.gz" gives "gz", and a
// name without a dot gives an empty string.
QString extension(const QUrl& url) { return QFileInfo(url.path()).suffix().toLower(); }

// Judges by name alone, without touching the disk, so it can run while the menu is being built.
// The selection's order is kept, which makes first() the first font the user selected.
QList<QUrl> fontFiles(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    std::ranges::copy_if(urls, std::back_inserter(files),
                         [](const QUrl& url) { return FontLibrary::fontExtensions().contains(extension(url)); });
    return files;
}

// Local items whose names could be folders: never a name the archive
// engines open. Whether each is a folder is asked on the work
// pool, since a folder on a mount may not answer.
QList<QUrl> maybeFolders(const QList<QUrl>& urls)
{
    // The suffix test sees only the last part of a name, so compound endings are asked about
    // separately. Font files pass this filter too, and drop out later at the folder test.
    QList<QUrl> items;
    std::ranges::copy_if(urls, std::back_inserter(items), [](const QUrl& url) {
        return url.isLocalFile() && !ArchiveEngines::knownExtensions().contains(extension(url))
               && !ArchiveEngines::compoundExtension(url);
    });
    return items;
}

// The first folders among the items, then those of them that hold fonts.
// Blocking.
QList<QUrl> foldersWithFonts(const QList<QUrl>& items)
{
    // Counts the folders looked into, not the items or the folders kept. With 5 files followed by
    // 15 folders, 12 folders are searched and the last 3 are left out, even if none of the 12 held
    // a font.
    QList<QUrl> kept;
    qsizetype folders = 0;
    const std::shared_ptr<Clock> clock = Clock::system();
    for (const QUrl& item : items) {
        if (folders == kMostFolders)
            break;
        if (!Opening::isFolderURL(item))
            continue;
        ++folders;
        if (FontLibrary::containsFonts(item, kMostEntries, kMostSeconds, *clock))
            kept.append(item);
    }
    return kept;
}

// Compares cleaned paths, the form the library keeps, so a URL ending in a slash still matches its
// folder.
bool inFolderList(const FontLibrary& library, const QUrl& folder)
{
    return library.state().folders.contains(libraryPath(folder));
}

// Four faces give "Inter (4 styles)"; a family with one face, or none, gives its bare name.
QString familyPart(const FontFamily& family)
{
    if (family.faces.size() < 2)
        return family.name;
    return family.name + u" ("_s + QString::number(family.faces.size()) + u" styles)"_s;
}

// Show in Font Manager for a font: the family of the file's first face,
// read off the main thread.
QCoro::Task<> revealFamilyOf(QPointer<AppState> app, QPointer<FontLibrary> library, QUrl file)
{
    // The coroutine's parameters are taken by value because it outlives the call that started it.
    // The pool gets only a copy of the URL; the app and library may go during the wait, so they
    // are checked after it. A file that yields no faces still opens the manager, with no family
    // named.
    const auto read = [file] { return FontLibrary::faces(file); };
    const QList<FontFace> faces = co_await onWorkPool(read);
    if (!app || !library)
        co_return;
    reveal(*app, *library, FontLibrarySection::of(FontLibrarySection::Kind::all),
           faces.isEmpty() ? std::nullopt : std::optional(faces.first().family));
}

void addFolder(AppState& app, FontLibrary& library, const QUrl& folder)
{
    library.addFolder(folder);
    AppNotice notice;
    notice.title = noticeTitle();
    notice.text = localized(u"Added “%1” — choose which fonts to activate"_s).arg(QFileInfo(folder.path()).fileName());
    notice.action = AppNotice::Action{
        localized(u"Show"_s), [app = QPointer(&app), library = QPointer(&library), folder] {
            if (app && library)
                reveal(*app, *library, FontLibrarySection::ofFolder(folder), std::nullopt);
        }};
    app.showNotice(notice, 6);
}

// The entries of the folders that hold fonts, once they were looked into.
void addFolderEntries(MenuModel& menu, AppState& app, FontLibrary& library, const QList<QUrl>& kept,
                      bool anyFontFile)
{
    // Folders already in the library get no Add entry. The title names the folder when more than
    // one was kept, counting the listed ones: with two kept and one of them listed, the single Add
    // entry still carries its name.
    for (const QUrl& folder : kept) {
        if (inFolderList(library, folder))
            continue;
        MenuEntry& entry = menu.item(u"Add Folder to Font Manager"_s, true,
                                     [app = QPointer(&app), library = QPointer(&library), folder] {
                                         if (app && library)
                                             addFolder(*app, *library, folder);
                                     });
        if (kept.size() > 1)
            entry.title = localized(u"Add “%1” to Font Manager"_s).arg(QFileInfo(folder.path()).fileName());
    }
    // A reveal leads to one section, so Show is offered for exactly one kept folder, and only
    // without font files in the selection, which have a Show entry of their own once the library
    // covers them.
    if (!anyFontFile && kept.size() == 1 && inFolderList(library, kept.first()))
        menu.item(u"Show in Font Manager"_s, true,
                  [app = QPointer(&app), library = QPointer(&library), folder = kept.first()] {
                      if (app && library)
                          reveal(*app, *library, FontLibrarySection::ofFolder(folder), std::nullopt);
                  });
}

} // namespace

void addEntries(MenuModel& menu, AppState& app, const QList<QUrl>& urls, FontLibrary& library)
{
    const QList<QUrl> files = fontFiles(urls);
    const QList<QUrl> items = maybeFolders(urls);
    const QPointer<AppState> onApp(&app);
    const QPointer<FontLibrary> onLibrary(&library);
    if (!files.isEmpty()) {
        // One file the library does not cover is enough for the Add entry, which then passes the
        // whole selection to activate, covered files included.
        const bool allKnown = std::ranges::all_of(files, [&](const QUrl& file) { return library.covers(file); });
        const QString word = files.size() == 1 ? u"Font"_s : u"Fonts"_s;
        // The outer lambda may capture by reference because it is called only within this
        // function. The inner one is kept by the menu and so copies what it needs.
        const auto setActive = [&](bool active, const QString& title, const QString& result) {
            menu.item(title, true, [onApp, onLibrary, files, active, result] {
                // The library call is an argument, so it has finished before showResult reads
                // lastError().
                if (onApp && onLibrary)
                    showResult(*onApp, *onLibrary, onLibrary->setActive(active, files), result);
            });
        };
        if (!allKnown) {
            MenuEntry& add = menu.item(u"Add to Font Manager"_s, true, [onApp, onLibrary, files] {
                if (onApp && onLibrary)
                    showResult(*onApp, *onLibrary, onLibrary->activate(files), u"Added and activated"_s);
            });
            add.toolTip = localized(u"Adds to the Font Manager and activates — the font works in all apps right away"_s);
        } else if (std::ranges::any_of(files, [&](const QUrl& file) {
                       return !library.activated().contains(libraryPath(file)) && !library.isSystemFont(file);
                   })) {
            // Among covered files, one that is neither activated nor a system font is enough for
            // Activate. Deactivate comes only when no such file is left and at least one is
            // activated; system fonts that are not activated get neither entry.
            setActive(true, u"Activate "_s + word, u"Activated"_s);
        } else if (std::ranges::any_of(
                       files, [&](const QUrl& file) { return library.activated().contains(libraryPath(file)); })) {
            setActive(false, u"Deactivate "_s + word, u"Deactivated"_s);
        }
        if (allKnown)
            menu.item(u"Show in Font Manager"_s, true, [onApp, onLibrary, first = files.first()] {
                // The task is not awaited: it starts at once and finishes by itself after the
                // read. Of several files, the first one's family is shown.
                revealFamilyOf(onApp, onLibrary, first);
            });
    }
    if (items.isEmpty())
        return;
    const bool anyFontFile = !files.isEmpty();
    // The first function blocks and sees only the copied items; the second gets its result and
    // touches the app and library, after checking that they still exist.
    menu.deferred<QList<QUrl>>(
        [items] { return foldersWithFonts(items); },
        [onApp, onLibrary, anyFontFile](MenuModel& built, QList<QUrl> kept) {
            if (onApp && onLibrary)
                addFolderEntries(built, *onApp, *onLibrary, kept, anyFontFile);
        });
}

void install(AppState& app)
{
    // The app keeps this handler itself, so it holds a guarded pointer to the app, not a plain
    // reference.
    app.handlers().setFontMenuEntries([app = QPointer(&app)](MenuModel& menu, const QList<QUrl>& urls) {
        if (app)
            addEntries(menu, *app, urls, FontLibrary::shared());
    });
}

void reveal(AppState& app, FontLibrary& library, const FontLibrarySection& section,
            const std::optional<QString>& family)
{
    FontLibrary::Reveal request;
    request.section = section;
    request.family = family;
    // The request is stored before the manager is shown, so that a window appearing for the first
    // time finds it pending.
    library.setPendingReveal(request);
    app.bars().setShowFontManager(true);
}

// Gives for example "Activated: Inter (4 styles) · Lora". The title is localized here, so callers
// pass the untranslated text.
QString resultText(const QString& title, const QList<FontFamily>& families)
{
    QStringList parts;
    for (const FontFamily& family : families)
        parts.append(familyPart(family));
    return localized(title) + u": "_s + parts.join(u" · "_s);
}

// Call this directly after the library operation it reports, since success is judged by
// lastError() and not by the families. On an error the families are ignored and there is no Show
// action. Without an error, an empty list still gets one, which opens the manager with no family
// named.
void showResult(AppState& app, FontLibrary& library, const QList<FontFamily>& families, const QString& title)
{
    AppNotice notice;
    notice.title = noticeTitle();
    if (!library.lastError().isEmpty()) {
        notice.text = localized(u"Couldn't activate %1"_s).arg(library.lastError());
        notice.failed = true;
        app.showNotice(notice, 10);
        return;
    }
    notice.text = resultText(title, families);
    const std::optional<QString> first = families.isEmpty() ? std::nullopt : std::optional(families.first().name);
    notice.action = AppNotice::Action{localized(u"Show"_s), [app = QPointer(&app), library = QPointer(&library), first] {
                                          if (app && library)
                                              reveal(*app, *library,
                                                     FontLibrarySection::of(FontLibrarySection::Kind::all), first);
                                      }};
    app.showNotice(notice, 6);
}

} // namespace tarnwick::FontMenu
