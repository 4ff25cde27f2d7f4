/*
 * Creates the library from its stored state and holds the setters through which its observable
 * values change. Each setter returns early on an equal value and otherwise assigns before it
 * signals, so a slot already sees the new value. `commit` joins setting the state with saving it,
 * and is the way for changes that must last.
 */
#include "fonts/library/FontLibrary.h"

#include "core/listing/FolderTreeWatcher.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"
#include "platform/time/Clock.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace tarnwick {

// Lower case and without the dot, so an extension has to be brought to that form before it is
// looked up.
const QSet<QString>& FontLibrary::fontExtensions()
{
    static const QSet<QString> extensions{u"ttf"_s, u"otf"_s, u"ttc"_s, u"otc"_s,
                                          u"dfont"_s, u"woff"_s, u"woff2"_s};
    return extensions;
}

// A library made this way has no built-in roots and an empty library root, and runs on the system
// clock.
FontLibrary::FontLibrary(QString stateFile, FontRegistration registration, QObject* parent)
    : FontLibrary(Places{std::move(stateFile), {}, {}}, std::move(registration), Clock::system(), parent)
{
}

FontLibrary::FontLibrary(Places places, FontRegistration registration, std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), places_(std::move(places)), registration_(std::move(registration)), clock_(std::move(clock))
{
    FontLibraryState::Loaded loaded = FontLibraryState::read(places_.stateFile);
    state_ = std::move(loaded.state);
    keepStateFile_ = loaded.leftInPlace;
    // Assigned directly rather than through the setter: nothing can be connected to the signals
    // yet.
    activated_ = QSet<QString>(state_.activated.cbegin(), state_.activated.cend());
}

FontLibrary::~FontLibrary() { forgetDrawnFaces(); }

FontLibrary& FontLibrary::shared()
{
    // Made once, on the first call, and owned by the application object, which must therefore
    // exist by then.
    static FontLibrary* library = [] {
        const QString data = AppFolders::applicationDataPath();
        return new FontLibrary(Places{data + u"/fonts.json"_s, {data + u"/google-fonts"_s}, data + u"/Font Library"_s},
                               FontRegistration::standard(), Clock::system(), qApp);
    }();
    return *library;
}

void FontLibrary::setState(const FontLibraryState& state)
{
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged();
}

// The state is set first because `save` writes `state_`. The save runs even when the state is
// unchanged, which gives an earlier failed write another try.
void FontLibrary::commit(FontLibraryState state)
{
    setState(state);
    save();
}

void FontLibrary::setPendingReveal(const std::optional<Reveal>& reveal)
{
    if (reveal == pendingReveal_)
        return;
    pendingReveal_ = reveal;
    Q_EMIT pendingRevealChanged();
}

void FontLibrary::setScanning(bool scanning)
{
    if (scanning == scanning_)
        return;
    scanning_ = scanning;
    Q_EMIT scanningChanged();
}

// Changes only the set in memory; callers bring `state_.activated` into line themselves.
void FontLibrary::setActivated(QSet<QString> activated)
{
    if (activated == activated_)
        return;
    activated_ = std::move(activated);
    Q_EMIT activatedChanged();
}

void FontLibrary::setLastError(const QString& error)
{
    if (error == lastError_)
        return;
    lastError_ = error;
    Q_EMIT lastErrorChanged();
}

void FontLibrary::save()
{
    // A damaged file that could not be set aside holds what the user had:
    // it is never written over.
    if (keepStateFile_)
        return;
    // A failed write must not reach the callers, whose change has already been made and signalled.
    try {
        state_.save(places_.stateFile);
    } catch (const JsonFile::WriteError&) {
        // Kept in memory; the next change tries again.
    }
}

} // namespace tarnwick
