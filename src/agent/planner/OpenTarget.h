#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace tarnwick::Agent {

struct Context;
struct Simulation;
struct Step;

// The application tool an `openTool` step opens for the user, who runs it
// from there. The raw value is the tool's name in the step's `format`
// option; it does not always follow the case name ("compare_content").
class OpenTarget : public RawValueMembers<OpenTarget> {
public:
    enum Value {
        sizeMap, visualDiff, compareFiles, syncFolder, editImage, hex, playSequence,
        slideshow, journal, fontManager, callNotes, screenshot, recordScreen,
    };

    static constexpr std::array<Value, 13> allCases{
        sizeMap, visualDiff, compareFiles, syncFolder, editImage, hex, playSequence,
        slideshow, journal, fontManager, callNotes, screenshot, recordScreen,
    };

    constexpr OpenTarget(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The tool's title, localised ("Size Map", "Capture Region").
    QString title() const;
    // The tool opens the step's files (the diffs, the image editor, hex,
    // the sequence player, the slideshow); the size map opens a folder and
    // the rest start from their own state.
    bool opensFiles() const;

    // The tool the command names (lower-cased, quoted spans blanked), by
    // fixed Russian, English and Czech patterns tried in an order of their
    // own: recording the screen is found before a screenshot. Wording that
    // compares panes or folders rules out both file comparisons. Pure.
    static std::optional<OpenTarget> detect(const QString& command);

    // What the preview of a step opens, and the texts beside it. Notes,
    // problems and warnings are English sentences; the preview builds
    // "Open " + title + note + " — you take it from there".
    struct Resolution {
        QList<QUrl> urls;               // the files the tool opens, in order
        std::optional<QUrl> folder;     // the size map's folder
        QString note;                   // " for “photo.jpg”"
        std::optional<QString> problem; // the step cannot open the tool as asked
        std::optional<QString> warning; // a remark beside a step that can run

        friend bool operator==(const Resolution&, const Resolution&) = default;
    };

    // What a step of this target opens. `targets` are the files the preview
    // found for the step's source; of them, folders in the simulated state
    // are no files, and items that do not exist there stay. The size map
    // opens the folder the step names (its place and `inside`, as
    // destination() finds it), else the one selected folder, else the
    // simulated open folder. Reads the disk through the simulation; changes
    // nothing; never fails: what cannot be opened ends in a problem text.
    Resolution resolve(const QList<QUrl>& targets, const Step& step, const Context& context,
                       const Simulation& simulation) const;

    // " for “name”" for one URL, else " for " and the count of files
    // ("3 files").
    static QString forPhrase(const QList<QUrl>& urls);

private:
    Value value_;
};

inline size_t qHash(OpenTarget target, size_t seed = 0)
{
    return ::qHash(target.rawValue(), seed);
}

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::OpenTarget> {
    using OpenTarget = Agent::OpenTarget;
    static constexpr std::array<RawValue<OpenTarget>, 13> entries{{
        {OpenTarget::sizeMap, "size_map"},
        {OpenTarget::visualDiff, "visual_diff"},
        {OpenTarget::compareFiles, "compare_content"},
        {OpenTarget::syncFolder, "sync_folder"},
        {OpenTarget::editImage, "edit_image"},
        {OpenTarget::hex, "hex"},
        {OpenTarget::playSequence, "play_sequence"},
        {OpenTarget::slideshow, "slideshow"},
        {OpenTarget::journal, "journal"},
        {OpenTarget::fontManager, "font_manager"},
        {OpenTarget::callNotes, "call_notes"},
        {OpenTarget::screenshot, "screenshot"},
        {OpenTarget::recordScreen, "record_screen"},
    }};
};

} // namespace tarnwick
