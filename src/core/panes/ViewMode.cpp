/*
 * Turns a pane's view mode into the media filter for its tabs and into the translated texts that
 * name and explain it; the filter comes from a table indexed by the enum value, the texts from
 * switches over it.
 */
#include "core/panes/ViewMode.h"

#include "platform/text/KeyHints.h"
#include "platform/text/Localization.h"

namespace tarnwick {
namespace {

// One entry per mode in the order of ViewMode::Value, so a mode added or moved there needs the
// same change here: slides is 4 and picks documents, while list, icons and preview (0, 1 and 5)
// pick none.
constexpr std::array<MediaFilter::Value, 6> kMediaFilters{
    MediaFilter::none, MediaFilter::none, MediaFilter::images,
    MediaFilter::video, MediaFilter::documents, MediaFilter::none};

} // namespace

MediaFilter ViewMode::mediaFilter() const
{
    return kMediaFilters[value_];
}

QString ViewMode::label() const
{
    switch (value_) {
    case list: return localized(QStringLiteral("List"));
    case icons: return localized(QStringLiteral("Icons"));
    case images: return localized(QStringLiteral("Images"));
    case video: return localized(QStringLiteral("Video"));
    case slides: return localized(QStringLiteral("Slides & PDF"));
    case preview: return localized(QStringLiteral("Preview Pane"));
    }
    Q_UNREACHABLE();
}

QString ViewMode::help() const
{
    // The key hint goes in after the lookup, so a translation is found by the text with %1 still
    // in it and must keep that mark to show the keys.
    switch (value_) {
    case list:
        return localized(QStringLiteral("List — all files with name, size and date (%1)")).arg(keyHint(Shortcut::viewList));
    case icons:
        return localized(QStringLiteral("Icons — all files as large previews (%1)")).arg(keyHint(Shortcut::viewIcons));
    case images:
        return localized(QStringLiteral("Images — only image files and folders; other files are hidden (%1)"))
            .arg(keyHint(Shortcut::viewImages));
    case video:
        return localized(QStringLiteral("Video — only video files and folders; other files are hidden (%1)"))
            .arg(keyHint(Shortcut::viewVideo));
    case slides:
        return localized(QStringLiteral("Slides & PDF — only presentations, PDFs and folders; other files are hidden (%1)"))
            .arg(keyHint(Shortcut::viewSlides));
    case preview:
        return localized(QStringLiteral("Preview Pane — list with a large preview of the selected file; takes the whole window"));
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
