/*
 * Turns what was learnt of each row's subtitles into one report item per row. For a row it gathers
 * the other files with the same subtitles text, condenses their looks into a typical one for style
 * and one for size, and lets TitleLook word the differences. Cases with nothing to compare are
 * settled first, in a fixed order.
 */
#include "checks/specs/SubtitleStyle.h"

#include "checks/specs/UnscannedLength.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

using Preflight::Status;

QString plateWord(const TitleLook& look)
{
    return look.plate ? u"plate"_s : u"no plate"_s;
}

// The typical look of the others of `name`'s group that have one, and of
// those of them in its format.
struct References {
    std::optional<TitleLook> style;
    std::optional<TitleLook> size;
};

References references(const QMap<QString, SubtitleLooks>& table, const QString& name)
{
    // `name` must be a key of the table; for a missing one the lookup would give a default entry
    // with empty texts.
    const SubtitleLooks& own = table[name];
    QList<TitleLook> all;
    QList<TitleLook> sameFormat;
    for (auto other = table.cbegin(); other != table.cend(); ++other) {
        // The file itself is left out, so it cannot pull the reference towards its own look. Files
        // without a look say nothing about style.
        if (other.key() == name || other->subtitles != own.subtitles || !other->look)
            continue;
        all.append(*other->look);
        if (other->format == own.format)
            sameFormat.append(*other->look);
    }
    // The same-format looks are a subset of all looks, so a size reference never exists without a
    // style reference; a group present only in other formats gives style alone.
    return {TitleLook::typical(all), TitleLook::typical(sameFormat)};
}

QString compareNote(const SubtitleLooks& entry, const TitleLook& look, const References& refs)
{
    // `refs.style` must be set, as it is read without a test; itemFor returns earlier when it is
    // not.
    const QString& group = entry.subtitles;
    QString note = u"Plate and colour compared with all %1 files: this file %2, %3; others %4, %5."_s.arg(
        group, plateWord(look), look.hex(), plateWord(*refs.style), refs.style->hex());
    // Heights and positions are fractions of the frame: 0.052 is shown as 5.2% for a height, and
    // 0.88 as 88% for a centre.
    if (refs.size)
        note += QString::asprintf(" Size and position compared with the other %s %s files: height %.1f%% vs %.1f%%, "
                                  "centre %.0f%% vs %.0f%% from the top.",
                                  qUtf8Printable(group), qUtf8Printable(entry.format), look.height * 100,
                                  refs.size->height * 100, look.centerY * 100, refs.size->centerY * 100);
    else
        note += u" Size and position not compared: no other "_s + group + u" file in "_s + entry.format
            + u" — other formats are laid out differently."_s;
    return note;
}

Preflight::Item itemFor(const QMap<QString, SubtitleLooks>& table, const QString& name)
{
    const SubtitleLooks& entry = table[name];
    const QString& group = entry.subtitles;
    Preflight::Item item;
    item.section = Preflight::Section::subtitles;
    item.name = u"Subtitles"_s;
    item.expected = u"subtitles ("_s + group + u"), same style as the other "_s + group + u" files"_s;
    // Has to come before the test for a look: a file that was not scanned has none either and
    // would be reported as missing its subtitles.
    if (!entry.scanned) {
        item.code = u"SPEC_SUBTITLES"_s;
        item.status = Status::info;
        item.value = lengthUnknownValue();
        item.note = lengthUnknownNote();
        return item;
    }
    if (!entry.look) {
        item.code = u"SPEC_SUBTITLES_MISSING"_s;
        item.status = Status::warn;
        item.value = u"no subtitles found on "_s + countPhrase(entry.frames, u"frame"_s);
        item.fix = u"The sheet expects "_s + group + u" subtitles. Check that they are burnt in."_s;
        return item;
    }
    const References refs = references(table, name);
    // With no style reference there is no size reference either, so this one test covers both.
    if (!refs.style) {
        item.code = u"SPEC_SUBTITLES"_s;
        item.status = Status::info;
        item.value = u"found; the only "_s + group + u" file with subtitles — nothing to compare"_s;
        return item;
    }
    // The size reference may be none; then only plate and colour are compared, and the note says
    // so.
    const QStringList differences = TitleLook::differences(*entry.look, refs.size, *refs.style, group, entry.format);
    item.note = compareNote(entry, *entry.look, refs);
    if (differences.isEmpty()) {
        item.code = u"SPEC_SUBTITLES"_s;
        item.status = Status::pass;
        item.value = u"style matches the other "_s + group + u" files"_s;
        return item;
    }
    item.code = u"SPEC_SUBTITLES_STYLE"_s;
    item.status = Status::warn;
    item.value = differences.join(u"; "_s);
    item.fix = u"Use the same subtitle size and position as the other "_s + group
        + u" versions of this format, and the same plate and colour as all "_s + group + u" versions."_s;
    return item;
}

} // namespace

QString formatText(const std::optional<int>& width, const std::optional<int>& height)
{
    // A width of 1080 without a height gives "1080×0". Rows stating neither side all give "0×0"
    // and are compared with each other as one format.
    return QString::number(width.value_or(0)) + u'×' + QString::number(height.value_or(0));
}

QMap<QString, Preflight::Item> subtitleStyleItems(const QMap<QString, SubtitleLooks>& table)
{
    QMap<QString, Preflight::Item> items;
    // Each row is measured against its own set of others, so when two files of a group differ,
    // both get the warning.
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
        items.insert(entry.key(), itemFor(table, entry.key()));
    return items;
}

} // namespace tarnwick::SpecCheck
