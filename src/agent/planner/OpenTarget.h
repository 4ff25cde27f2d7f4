#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace tarnwick::Agent {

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
