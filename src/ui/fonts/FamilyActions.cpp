#include "ui/fonts/FamilyActions.h"

#include "core/panes/MenuSymbol.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "fonts/library/FontLibrary.h"
#include "platform/desktop/FileManagerReveal.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/menus/MenuModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace tarnwick {
namespace {

bool active(const FontLibrary& library, const FontFace& face)
{
    return library.activated().contains(face.file.toLocalFile()) || library.isSystemFont(face.file);
}

} // namespace

FamilyActions::FamilyActions(FontManagerState& state, AppState& app, QDBusConnection bus)
    : state_(state), app_(app), bus_(std::move(bus))
{
}

bool FamilyActions::hasInactive(const FontLibrary& library, const QList<FontFace>& faces)
{
    return std::any_of(faces.cbegin(), faces.cend(), [&](const FontFace& face) { return !active(library, face); });
}

ActivationSwitch::Level FamilyActions::level(const FontLibrary& library, const QList<FontFace>& faces)
{
    if (!hasInactive(library, faces))
        return ActivationSwitch::Level::on;
    return library.isAnyActive(faces) ? ActivationSwitch::Level::partial : ActivationSwitch::Level::off;
}

QString FamilyActions::toggleTitle(const FontLibrary& library, const QList<FontFace>& faces)
{
    return hasInactive(library, faces) ? localized(QStringLiteral("Activate family"))
                                       : localized(QStringLiteral("Deactivate family"));
}

void FamilyActions::toggleFamily(const QList<FontFace>& faces) const
{
    FontLibrary& library = state_.library();
    library.setActive(hasInactive(library, faces), faces);
}

void FamilyActions::toggleFace(const FontFace& face) const
{
    FontLibrary& library = state_.library();
    library.setActive(!active(library, face), QList<FontFace>{face});
}

void FamilyActions::revealFaces(const QList<FontFace>& faces) const
{
    QList<QUrl> files;
    files.reserve(faces.size());
    for (const FontFace& face : faces)
        files.append(face.file);
    FileManagerReveal::showItems(files, bus_);
}

void FamilyActions::showInPanes(const FontFamily& family) const
{
    if (family.faces.isEmpty())
        return;
    PaneModel& pane = app_.pane(app_.activeSide());
    const QUrl folder = family.faces.first().file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash);
    if (TabModel* tab = pane.activeTab())
        tab->navigate(folder, true);
    // Looked up again: the navigation may have replaced the active tab.
    const QUrl representative = family.representative().file;
    if (TabModel* tab = pane.activeTab();
        tab && representative.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash) == folder)
        tab->selectWhenLoaded(representative.fileName());
    app_.bars().setShowFontManager(false);
}

void FamilyActions::copyFamilyName(const QString& name)
{
    auto* item = new QMimeData;
    item->setText(name);
    QGuiApplication::clipboard()->setMimeData(item);
}

void FamilyActions::collectionItems(MenuModel& menu, const QString& family) const
{
    FontLibrary& library = state_.library();
    for (const QString& collection : library.state().collectionOrder)
        // The user's own name, never looked up for translation.
        menu.item(collection, true, [&library, family, collection] { library.addToCollection(family, collection); })
            .title = collection;
}

void FamilyActions::removeFromCollection(const QString& family, const QString& collection) const
{
    FontLibrary& library = state_.library();
    FontLibraryState next = library.state();
    if (const auto found = next.collections.find(collection); found != next.collections.end()) {
        found->removeAll(family);
        library.setState(next);
    }
    library.save();
}

void FamilyActions::familyMenu(MenuModel& menu, const FontFamily& family) const
{
    FontLibrary& library = state_.library();
    const QList<FontFace> faces = family.faces;
    const QString name = family.name;
    menu.item(hasInactive(library, faces) ? QStringLiteral("Activate") : QStringLiteral("Deactivate"), true,
              [this, faces] { toggleFamily(faces); });
    menu.item(library.state().favorites.contains(name) ? QStringLiteral("Remove from Favorites")
                                                       : QStringLiteral("Add to Favorites"),
              true, [&library, name] { library.toggleFavorite(name); });
    if (!library.state().collectionOrder.isEmpty())
        menu.submenu(QStringLiteral("Add to Collection"), [this, name](MenuModel& child) { collectionItems(child, name); });
    const FontLibrarySection& section = state_.section();
    if (section.kind == FontLibrarySection::Kind::collection) {
        const QString collection = section.collection;
        menu.item(QString(), true, [this, name, collection] { removeFromCollection(name, collection); }).title =
            pseudoMarked(localizedFilled(QStringLiteral("Remove from %@"), {collection}));
    }
    menu.separator();
    menu.item(QStringLiteral("Copy Family Name"), true, [name] { copyFamilyName(name); });
    menu.item(QString::fromUtf8(kRevealInFileManagerTitle), true, [this, faces] { revealFaces(faces); });
}

} // namespace tarnwick
