/*
 * Joins catalogue families to the faces the library has scanned, and turns presses into downloads
 * or activation. A family is matched by its exact name, a style by its cleaned file path through
 * an index rebuilt at each facesChanged. An incomplete family is downloaded in full; then a rescan
 * runs and a timed poll waits for the library to list the name before switching its faces on.
 * Downloads without activation only schedule a rescan. The download callbacks capture the library
 * and plain values, not this object, so they may arrive after it has gone.
 */
#include "ui/fonts/GoogleFamilyActions.h"

#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/menus/MenuModel.h"

#include <QDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Marks a running poll among the library's children, so pollsRunning can count them with
// findChildren and no separate list has to be kept.
const QString kPollName = u"googleActivationPoll"_s;

// One activation waiting for the library to list a downloaded family; a
// child of the library, so it outlives the window that started it.
class ActivationPoll : public QObject {
public:
    ActivationPoll(FontLibrary& library, QString name, std::chrono::milliseconds interval)
        : QObject(&library), library_(library), name_(std::move(name))
    {
        setObjectName(kPollName);
        timer_.setInterval(interval);
        connect(&timer_, &QTimer::timeout, this, [this] { check(); });
        // The first check comes one interval after construction, not at once.
        timer_.start();
    }

private:
    // Ticks spent waiting for a scan count too, so the limit bounds the whole wait: 50 checks at
    // 100 ms end it after about 5 seconds.
    void check()
    {
        ++checks_;
        if (!library_.scanning()) {
            for (const FontFamily& family : library_.families())
                if (family.name == name_) {
                    library_.setActive(true, family.faces);
                    finish();
                    // Leaves before the limit below, so finish runs once even when the match falls
                    // on the last check.
                    return;
                }
        }
        if (checks_ >= GoogleFamilyActions::kPollChecks)
            finish();
    }
    void finish()
    {
        timer_.stop();
        // deleteLater destroys the object only once control is back in the event loop; without its
        // name it stops counting as running right away.
        setObjectName(QString());
        deleteLater();
    }

    FontLibrary& library_;
    QString name_;
    QTimer timer_;
    int checks_ = 0;
};

// Makes paths from the scan and from the Google client comparable as strings: "/a//b/../c.ttf"
// becomes "/a/c.ttf". It works on the text alone and does not resolve links.
QString pathKey(const QString& path) { return QDir::cleanPath(path); }

void activateOnceListed(FontLibrary& library, const QString& name, std::chrono::milliseconds interval)
{
    library.rescan();
    // No pointer is kept: the library owns the poll as its parent, and the poll deletes itself
    // when done.
    new ActivationPoll(library, name, interval);
}

} // namespace

GoogleFamilyActions::GoogleFamilyActions(FamilyActions& actions, std::chrono::milliseconds pollInterval,
                                         QObject* parent)
    : QObject(parent), actions_(actions), pollInterval_(pollInterval)
{
    connect(&library(), &FontLibrary::facesChanged, this, [this] { indexFaces(); });
    // The signal reports later changes only, so faces scanned before now are indexed here.
    indexFaces();
}

FontManagerState& GoogleFamilyActions::state() const { return actions_.state(); }
FontLibrary& GoogleFamilyActions::library() const { return actions_.state().library(); }
GoogleFonts& GoogleFamilyActions::google() const { return actions_.state().google(); }

void GoogleFamilyActions::indexFaces()
{
    faceByFile_.clear();
    for (const FontFace& face : library().faces()) {
        const QString key = pathKey(localPath(face.file));
        // QHash::insert replaces the value of a key it already has; the test keeps the first of
        // several faces that share one file.
        if (!faceByFile_.contains(key))
            faceByFile_.insert(key, face);
    }
}

std::optional<FontFamily> GoogleFamilyActions::libraryFamily(const QString& name) const
{
    for (const FontFamily& family : library().families())
        if (family.name == name)
            return family;
    return std::nullopt;
}

// Asks the Google client which path the style's file has and looks it up under the same key
// indexFaces uses. A file that is downloaded but not yet scanned gives none.
std::optional<FontFace> GoogleFamilyActions::styleFace(const GoogleFamily& family, const QString& variant) const
{
    const auto found = faceByFile_.constFind(pathKey(google().fontFile(family.family, variant)));
    if (found == faceByFile_.cend())
        return std::nullopt;
    return *found;
}

std::optional<FontFace> GoogleFamilyActions::previewFace(const GoogleFamily& family) const
{
    return styleFace(family, family.previewVariant());
}

// Compares counts, not styles: for 4 variants a library family of 4 or more faces is complete and
// one of 3 is not.
bool GoogleFamilyActions::isComplete(const GoogleFamily& family) const
{
    const std::optional<FontFamily> known = libraryFamily(family.family);
    return known && known->faces.size() >= family.variants.size();
}

ActivationSwitch::Level GoogleFamilyActions::level(const GoogleFamily& family) const
{
    const std::optional<FontFamily> known = libraryFamily(family.family);
    return known ? FamilyActions::level(library(), known->faces) : ActivationSwitch::Level::off;
}

GoogleFamilyActions::Trailing GoogleFamilyActions::trailing(const GoogleFamily& family) const
{
    // Tested first, so a family being fetched shows progress even when the library already holds
    // it complete.
    if (google().downloading().contains(family.family))
        return Trailing::progress;
    // Being downloaded is not enough: until a scan makes the family complete the button stays at
    // download. isComplete also ensures that libraryFamily finds something to dereference.
    if (google().downloaded().contains(family.family) && isComplete(family))
        return FamilyActions::hasInactive(library(), libraryFamily(family.family)->faces) ? Trailing::activate
                                                                                           : Trailing::deactivate;
    return Trailing::download;
}

QString GoogleFamilyActions::trailingTitle(Trailing trailing)
{
    switch (trailing) {
    case Trailing::progress: return {};
    case Trailing::activate: return localized(u"Activate"_s);
    case Trailing::deactivate: return localized(u"Deactivate"_s);
    case Trailing::download: return localized(u"Download & Activate"_s);
    }
    return {};
}

// Goes by completeness alone, unlike the trailing button, which also wants the family among the
// downloaded ones.
void GoogleFamilyActions::toggle(const GoogleFamily& family)
{
    if (isComplete(family)) {
        actions_.toggleFamily(libraryFamily(family.family)->faces);
        return;
    }
    downloadAndActivate(family);
}

// Works the state out anew at the press, so the action fits the present state and not the one last
// painted.
void GoogleFamilyActions::pressTrailing(const GoogleFamily& family)
{
    switch (trailing(family)) {
    case Trailing::progress: return;
    case Trailing::activate:
    case Trailing::deactivate: actions_.toggleFamily(libraryFamily(family.family)->faces); return;
    case Trailing::download: downloadAndActivate(family); return;
    }
}

void GoogleFamilyActions::downloadAndActivate(const GoogleFamily& family)
{
    // The completion may come after the window has gone: it needs only the
    // library, which lives as long as the program.
    google().download(family, std::nullopt, [lib = &library(), interval = pollInterval_, name = family.family] {
        activateOnceListed(*lib, name, interval);
    });
}

void GoogleFamilyActions::activateAfterDownload(const QString& name)
{
    activateOnceListed(library(), name, pollInterval_);
}

void GoogleFamilyActions::downloadPreview(const GoogleFamily& family)
{
    if (previewsAsked_.contains(family.family))
        return;
    // Marked before the download starts and never unmarked. paintFamily calls this at each paint
    // of a row without its preview face, and only the first call may reach the client.
    previewsAsked_.insert(family.family);
    FontLibrary* lib = &library();
    google().download(family, QStringList{family.previewVariant()}, [lib] { lib->scheduleRescan(); });
}

void GoogleFamilyActions::downloadAllStyles(const GoogleFamily& family)
{
    FontLibrary* lib = &library();
    google().download(family, std::nullopt, [lib] { lib->scheduleRescan(); });
}

bool GoogleFamilyActions::openSpecimen(const QString& name) const
{
    const QUrl page = google().hosts().specimenUrl(name);
    // An invalid address gives false without calling Workspace::open.
    return page.isValid() && Workspace::open(page);
}

void GoogleFamilyActions::menu(MenuModel& menu, const GoogleFamily& family)
{
    // The family is captured by value, because the entry runs later, when the caller's reference
    // may no longer hold.
    menu.item(u"Download all styles"_s, true, [this, family] { downloadAllStyles(family); });
    if (const std::optional<FontFamily> known = libraryFamily(family.family))
        actions_.familyMenu(menu, *known);
    const QString site = google().hosts().specimenUrl(family.family).host();
    menu.item(QString(), true, [this, name = family.family] { openSpecimen(name); }).title =
        localizedFilled(u"Open on %@"_s, {site});
}

int GoogleFamilyActions::pollsRunning() const
{
    return int(library().findChildren<QObject*>(kPollName, Qt::FindDirectChildrenOnly).size());
}

} // namespace tarnwick
