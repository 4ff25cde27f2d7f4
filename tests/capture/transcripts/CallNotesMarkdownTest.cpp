/*
 * Pins the exact Markdown that CallNotes::markdown builds from optional notes, transcript lines, a
 * title, a date, a language code and a length in seconds. Two tests share fullNotes(), and the
 * expected English date line rests on both kDate and kEnglishDate, so those two have to change
 * together. The cases go from a complete document down to a bare header, then switch the language.
 */
#include "capture/transcripts/CallNotesMarkdown.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using CallNotes::Line;

// The time is set in UTC and 21:37 is expected back as 9:37 PM, so the result must not shift with
// the time zone of the machine.
const QDateTime kDate(QDate(2026, 12, 30), QTime(21, 37), QTimeZone::utc());
// ICU's English medium date and short time, a narrow no-break space before PM.
const QString kEnglishDate = u"Dec 30, 2026, 9:37\u202FPM"_s;

CallNotes::Notes fullNotes()
{
    return {u"We agreed."_s,
            {u"Budget"_s, u"Scope"_s},
            {u"Ship in May"_s},
            {{u"Me"_s, u"Send the draft"_s, u"Monday"_s}, {u"Them, Anna"_s, u"Sign"_s, {}}},
            {u"Who pays?"_s}};
}

TEST(CallNotesMarkdown, EveryPartOfTheNotesAndTheTranscriptInOrder)
{
    const std::vector<Line> lines{{0, 2, u"Me"_s, u"Hello."_s}, {7, 9, std::nullopt, u"text"_s},
                                  {65, 70, u"Them"_s, u"Friday?"_s}};
    // 3725 s is 1 h, 2 min and 5 s, hence 1:02:05, while a line starting at 65 s shows 1:05
    // without an hour. Two spaces before a newline are Markdown's hard line break; the last line
    // goes without them.
    EXPECT_EQ(CallNotes::markdown(fullNotes(), lines, u"Call 2026-12-30 21.37"_s, kDate, u"en"_s, 3725),
              u"# Call 2026-12-30 21.37\n\n"_s + kEnglishDate + u" · 1:02:05\n\n"
              u"## Summary\n\nWe agreed.\n\n"
              u"## Key points\n\n- Budget\n- Scope\n\n"
              u"## Decisions\n\n- Ship in May\n\n"
              u"## Action items\n\n- [ ] **Me:** Send the draft — Monday\n- [ ] **Them, Anna:** Sign\n\n"
              u"## Open questions\n\n- Who pays?\n\n"
              u"## Transcript\n\n[0:00] **Me:** Hello.  \n[0:07] text  \n[1:05] **Them:** Friday?\n"_s);
}

TEST(CallNotesMarkdown, OnlyActionItemsGiveOneSectionAndAnEmptyWhoADash)
{
    CallNotes::Notes notes;
    notes.actionItems = {{{}, u"Book a room"_s, {}}};
    EXPECT_EQ(CallNotes::markdown(notes, {}, u"T"_s, kDate, u"en"_s, 61),
              u"# T\n\n"_s + kEnglishDate + u" · 1:01\n\n## Action items\n\n- [ ] **—:** Book a room\n\n"_s);
}

TEST(CallNotesMarkdown, NothingToSayLeavesTheHeaderAlone)
{
    const QString header = u"# T\n\n"_s + kEnglishDate + u" · 0:00\n\n"_s;
    // A length of -3 shows as 0:00, so negative lengths count as zero. Missing notes and notes
    // with empty fields must give the same text.
    EXPECT_EQ(CallNotes::markdown(std::nullopt, {}, u"T"_s, kDate, u"en"_s, -3), header);
    EXPECT_EQ(CallNotes::markdown(CallNotes::Notes{}, {}, u"T"_s, kDate, u"en"_s, 0), header);
}

TEST(CallNotesMarkdown, HeadingsLabelsAndDateFollowTheLanguage)
{
    const std::vector<Line> lines{{0, 2, u"Me"_s, u"Hallo."_s}, {3, 4, u"Them"_s, u"Ja."_s}};
    // Labels are translated but content is not: "Them, Anna" becomes "Gegenüber, Anna", while
    // "Send the draft" stays as written.
    const QString german = CallNotes::markdown(fullNotes(), lines, u"T"_s, kDate, u"de"_s, 5);
    for (const char* part : {"## Zusammenfassung\n", "## Kernpunkte\n", "## Entscheidungen\n", "## Aufgaben\n",
                             "## Offene Fragen\n", "## Transkript\n", "- [ ] **Ich:** Send the draft — Monday",
                             "- [ ] **Gegenüber, Anna:** Sign", "[0:00] **Ich:** Hallo.  \n[0:03] **Gegenüber:** Ja.\n"})
        EXPECT_TRUE(german.contains(QString::fromUtf8(part))) << part;
    // Index 2 is the date line, after the title and a blank line.
    const QString dateLine = german.section(u'\n', 2, 2);
    EXPECT_TRUE(dateLine.endsWith(u" · 0:05"_s)) << dateLine.toStdString();
    EXPECT_NE(dateLine, kEnglishDate + u" · 0:05"_s);
    EXPECT_TRUE(dateLine.contains(u"2026"_s)) << dateLine.toStdString();

    // A language without its own words takes the English headings and labels.
    const QString portuguese = CallNotes::markdown(fullNotes(), lines, u"T"_s, kDate, u"pt"_s, 5);
    EXPECT_TRUE(portuguese.contains(u"## Summary\n"_s));
    EXPECT_TRUE(portuguese.contains(u"[0:03] **Them:** Ja."_s));
}

} // namespace
} // namespace tarnwick
