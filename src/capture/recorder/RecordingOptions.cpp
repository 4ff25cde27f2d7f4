/*
 * Holds the recording settings in memory in front of a settings store. The constructor loads them,
 * the getters answer from memory, and each setter writes the store first, then replaces the member
 * and announces a difference. The folder functions turn the chosen destination into a real folder
 * at the moment of asking, since a folder that was usable when chosen may be gone by then.
 */
#include "capture/recorder/RecordingOptions.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Flag = RecordingOptions::Flag;

// One switch of the settings: its key in the store and the value it has when nothing valid is
// stored.
struct FlagKey {
    Flag flag;
    const char* key;
    bool fallback;
};

// The rows must stand in the order of the Flag enumerators, because keyOf uses the flag as an
// index. With two rows swapped, setFlag would write under the other flag's key, while loading,
// which goes by the row's own flag, would still read the right one.
constexpr std::array<FlagKey, 7> kFlagKeys{{
    {Flag::dimOutside, "recordingDimOutside", true},
    {Flag::cursorSeparate, "recordingCursorSeparate", false},
    {Flag::openStudio, "recordingOpenStudio", true},
    {Flag::systemAudio, "recordingSystemAudio", true},
    {Flag::microphone, "recordingMicrophone", false},
    {Flag::camera, "recordingCamera", false},
    {Flag::showBar, "recordingShowBar", true},
}};

const FlagKey& keyOf(Flag flag) { return kFlagKeys[std::size_t(flag)]; }

// Gives nothing when the key holds no clear choice, so that the caller applies the flag's own
// default; a stored number 2 ends there.
std::optional<bool> storedFlag(const Defaults& defaults, const QString& key)
{
    if (const std::optional<bool> value = defaults.boolean(key))
        return value;
    // A number written by another tool: only 0 and 1 mean a choice.
    const QVariant stored = defaults.value(key);
    const QMetaType::Type type = QMetaType::Type(stored.typeId());
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double) {
        const double number = stored.toDouble();
        if (number == 0 || number == 1)
            return number == 1;
    }
    return std::nullopt;
}

// Removing the key, rather than storing an empty text, makes the next load find no value again.
void storeOptional(Defaults& defaults, const QString& key, const std::optional<QString>& value)
{
    if (value)
        defaults.set(key, *value);
    else
        defaults.remove(key);
}

// An empty URL means that the system names no such folder; callers test for it.
QUrl standardFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QUrl() : fileURL(path);
}

} // namespace

// Made at the first call and never deleted, so it outlives whatever still uses it at exit. The
// first call also decides the thread the object belongs to.
RecordingOptions& RecordingOptions::shared()
{
    static RecordingOptions* options = new RecordingOptions(Defaults::standard());
    return *options;
}

// Assigns the members directly: going through the setters would write each key back and emit
// `changed` while loading.
RecordingOptions::RecordingOptions(Defaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults)
{
    format_ = RecordingFormat::fromRawValue(defaults.text(u"recordingFormat"_s).value_or(QString()))
                  .value_or(RecordingFormat::mp4H264);
    // Compared as 64 bits before it is narrowed: a stored 4294967356 would become 60 as an int,
    // but here matches no rate and gives 30.
    const qint64 rate = defaults.storedInteger(u"recordingFrameRate"_s).value_or(0);
    frameRate_ = std::ranges::find(kFrameRates, rate) != kFrameRates.end() ? int(rate) : 30;
    destination_ = RecordingDestination::fromRawValue(defaults.text(u"recordingDestination"_s).value_or(QString()))
                       .value_or(RecordingDestination::currentFolder);
    if (const std::optional<QString> folder = defaults.text(u"recordingFolder"_s))
        customFolder_ = fileURL(*folder);
    for (const FlagKey& each : kFlagKeys)
        flags_[std::size_t(each.flag)] =
            storedFlag(defaults, QString::fromLatin1(each.key)).value_or(each.fallback);
    micDevice_ = defaults.text(u"recordingMicDevice"_s);
    cameraDevice_ = defaults.text(u"recordingCameraDevice"_s);
}

// `std::exchange` puts the new value in place and returns the old one, so listeners to `changed`
// already read the new format, from here and from the store. The other setters work the same way.
void RecordingOptions::setFormat(RecordingFormat format)
{
    defaults_.set(u"recordingFormat"_s, format.rawValue());
    if (std::exchange(format_, format) != format)
        Q_EMIT changed();
}

void RecordingOptions::setFrameRate(int rate)
{
    defaults_.set(u"recordingFrameRate"_s, qint64(rate));
    if (std::exchange(frameRate_, rate) != rate)
        Q_EMIT changed();
}

void RecordingOptions::setDestination(RecordingDestination destination)
{
    defaults_.set(u"recordingDestination"_s, destination.rawValue());
    if (std::exchange(destination_, destination) != destination)
        Q_EMIT changed();
}

// Stored as a plain local path, which the constructor turns back into a file URL.
void RecordingOptions::setCustomFolder(const std::optional<QUrl>& folder)
{
    storeOptional(defaults_, u"recordingFolder"_s, folder ? std::optional(localPath(*folder)) : std::nullopt);
    if (std::exchange(customFolder_, folder) != folder)
        Q_EMIT changed();
}

void RecordingOptions::setMicDevice(const std::optional<QString>& device)
{
    storeOptional(defaults_, u"recordingMicDevice"_s, device);
    if (std::exchange(micDevice_, device) != device)
        Q_EMIT changed();
}

void RecordingOptions::setCameraDevice(const std::optional<QString>& device)
{
    storeOptional(defaults_, u"recordingCameraDevice"_s, device);
    if (std::exchange(cameraDevice_, device) != device)
        Q_EMIT changed();
}

bool RecordingOptions::flag(Flag flag) const { return flags_[std::size_t(flag)]; }

void RecordingOptions::setFlag(Flag flag, bool on)
{
    defaults_.set(QString::fromLatin1(keyOf(flag).key), on);
    if (std::exchange(flags_[std::size_t(flag)], on) != on)
        Q_EMIT changed();
}

QUrl RecordingOptions::folder(const std::optional<QUrl>& activeFolder) const
{
    return folder(destination_, customFolder_, activeFolder);
}

QUrl RecordingOptions::folder(RecordingDestination destination, const std::optional<QUrl>& customFolder,
                              const std::optional<QUrl>& activeFolder)
{
    // Worked out first because every destination may need it; it is returned without a look at
    // whether it is usable.
    QUrl fallback = standardFolder(QStandardPaths::MoviesLocation);
    if (fallback.isEmpty())
        fallback = fileURL(QDir::homePath());
    std::optional<QUrl> candidate;
    switch (destination) {
    case RecordingDestination::currentFolder: candidate = activeFolder; break;
    case RecordingDestination::movies: return fallback;
    case RecordingDestination::desktop:
        // With no desktop folder the candidate stays empty and the fallback is used.
        if (const QUrl desktop = standardFolder(QStandardPaths::DesktopLocation); !desktop.isEmpty())
            candidate = desktop;
        break;
    case RecordingDestination::custom: candidate = customFolder; break;
    }
    // An absent candidate, such as `custom` before a folder was chosen, and an unusable one end
    // alike in the fallback.
    return candidate && isUsableFolder(*candidate) ? *candidate : fallback;
}

bool RecordingOptions::isUsableFolder(const QUrl& url)
{
    // QFileInfo follows symbolic links, so a link to a writable folder counts as one; a path that
    // does not exist is no folder.
    const QFileInfo info(localPath(url));
    return info.isDir() && info.isWritable();
}

} // namespace tarnwick
