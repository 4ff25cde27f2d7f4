#pragma once

#include "fonts/google/GoogleFamily.h"
#include "fonts/library/FontFamily.h"
#include "ui/kit/ActivationSwitch.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace tarnwick {

class FamilyActions;
class FontLibrary;
class FontManagerState;
class GoogleFonts;
class MenuModel;

// What the Google Fonts rows do with a catalogue family: find what of it the
// library has scanned, download its styles, activate it once the library
// lists it, open its page on the service's site and fill its menu. The
// downloads go through GoogleFonts, whose completions ask the library to
// rescan; activation goes through the library and the family actions.
//
// Contract:
// - The library family of a catalogue family is the first library family of
//   exactly its name; a style's face is the first face the library scanned
//   from that style's file ("<folder>/Open Sans/OpenSans-700i.ttf"), so no
//   font file is read on the main thread.
// - Complete: there is a library family with at least as many faces as the
//   catalogue family has variants. Only then the switch and the trailing
//   button act on the library's faces; otherwise they download every style
//   and activate the family after the download.
// - Activation after a download rescans, then checks the library every
//   `pollInterval` (100 ms): while it scans it waits; once it lists a family
//   of the name it activates all of its faces and stops; after kPollChecks
//   checks it stops without a word. The poll belongs to the library, so
//   closing the font manager does not end it.
// - A family's preview style is asked for at most once while these actions
//   live, so a style that never arrives does not keep the rows fetching.
// - After a preview or all styles the library rescans once the downloads
//   have paused for its rescan delay (scheduleRescan): scrolling through the
//   catalogue starts many small downloads, and each would otherwise read
//   the whole library again.
// Main thread.
class GoogleFamilyActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollChecks = 50;
    static constexpr std::chrono::milliseconds kPollInterval{100};

    // What stands at the right of a family's header line.
    enum class Trailing { progress, activate, deactivate, download };

    explicit GoogleFamilyActions(FamilyActions& actions, std::chrono::milliseconds pollInterval = kPollInterval,
                                 QObject* parent = nullptr);

    FamilyActions& familyActions() const { return actions_; }
    FontManagerState& state() const;
    FontLibrary& library() const;
    GoogleFonts& google() const;

    std::optional<FontFamily> libraryFamily(const QString& name) const;
    // The face of the variant's style file, none while it is not scanned.
    std::optional<FontFace> styleFace(const GoogleFamily& family, const QString& variant) const;
    std::optional<FontFace> previewFace(const GoogleFamily& family) const;
    bool isComplete(const GoogleFamily& family) const;
    // The library family's level, off while there is none.
    ActivationSwitch::Level level(const GoogleFamily& family) const;
    Trailing trailing(const GoogleFamily& family) const;
    // The button's title, localized; empty for the progress indicator.
    static QString trailingTitle(Trailing trailing);

    // The row's switch, and its trailing button.
    void toggle(const GoogleFamily& family);
    void pressTrailing(const GoogleFamily& family);
    void downloadAndActivate(const GoogleFamily& family);
    void activateAfterDownload(const QString& name);
    // The preview style, with a rescan after it; once per family.
    void downloadPreview(const GoogleFamily& family);
    void downloadAllStyles(const GoogleFamily& family);
    // The family's page on the service's site; false when no address can
    // be made of the name.
    bool openSpecimen(const QString& name) const;
    // "Download all styles", the library family's own items when there is
    // one, then "Open on <site>".
    void menu(MenuModel& menu, const GoogleFamily& family);

    // Activation polls still checking.
    int pollsRunning() const;

private:
    void indexFaces();

    FamilyActions& actions_;
    std::chrono::milliseconds pollInterval_;
    // The library's faces by the path of their file, first face first.
    QHash<QString, FontFace> faceByFile_;
    QSet<QString> previewsAsked_;
};

} // namespace tarnwick
