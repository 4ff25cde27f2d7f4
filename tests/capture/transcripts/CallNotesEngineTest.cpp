/*
 * Exercises the text side of call notes, from transcribed segments to notes that can be shown in a
 * chosen language. Segments of the microphone and of the system sound become lines with speakers,
 * lose their echoes and are stamped into a transcript; the language is then detected or taken from
 * the user's choice and put into the prompts. Replies are parsed into notes, cleaned, merged or
 * translated, and the speakers are restored and labelled. The functions are called on literal
 * values, with no model involved, so prompts and replies are compared as exact text.
 */
#include "capture/transcripts/CallNotesLanguage.h"
#include "capture/transcripts/CallNotesLines.h"
#include "capture/transcripts/CallNotesPrompts.h"
#include "capture/transcripts/CallNotesReply.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using CallNotes::Line;
using ClipFinder::Segment;

// The microphone's lines belong to Me and those of the system sound to Them. These helpers spell
// the expected lines with the times they have after merging.
Line me(double start, double end, const QString& text) { return {start, end, u"Me"_s, text}; }
Line them(double start, double end, const QString& text) { return {start, end, u"Them"_s, text}; }

// "wordN" for N in first…end−1, with one capital in every third.
QString words(int first, int end)
{
    // For example, words(0, 4) gives "Word0 word1 word2 Word3". Ranges that overlap share exactly
    // the words of the common numbers, which makes the shares below easy to count.
    QStringList made;
    for (int at = first; at < end; ++at)
        made.append(at % 3 ? u"word%1"_s.arg(at) : u"Word%1"_s.arg(at));
    return made.join(u' ');
}

TEST(CallNotesEngine, OneTrackGivesLinesWithoutSpeakers)
{
    const std::vector<Segment> segments{{0, 2, "Hello."}, {2, 5, "Second."}};
    EXPECT_EQ(CallNotes::lines(segments),
              (std::vector<Line>{{0, 2, std::nullopt, "Hello."}, {2, 5, std::nullopt, "Second."}}));
}

TEST(CallNotesEngine, AMissingSideLeavesTheOtherAlone)
{
    const std::vector<Segment> segments{{0, 2, "One."}, {3, 4, "Two."}};
    EXPECT_EQ(CallNotes::mergedLines(segments, {}, 1.5), (std::vector<Line>{me(0, 2, "One."), me(3, 4, "Two.")}));
    // The shift applies to the system track even when there is no microphone track to line it up
    // with: 0 to 2 becomes 1.5 to 3.5.
    EXPECT_EQ(CallNotes::mergedLines({}, segments, 1.5),
              (std::vector<Line>{them(1.5, 3.5, "One."), them(4.5, 5.5, "Two.")}));
}

TEST(CallNotesEngine, TheMergeSortsByStartWithMeFirstAtEqualStarts)
{
    // The microphone's segments are given out of order on purpose of the sort. With a shift of 2
    // the system line at 8 moves to 10, where it meets "mine later" and has to come second.
    const std::vector<Segment> mic{{10, 12, "mine later"}, {0, 1, "mine first"}};
    const std::vector<Segment> system{{4, 6, "theirs shifted"}, {8, 9, "theirs tie"}};
    EXPECT_EQ(CallNotes::mergedLines(mic, system, 2),
              (std::vector<Line>{me(0, 1, "mine first"), them(6, 8, "theirs shifted"), me(10, 12, "mine later"),
                                 them(10, 11, "theirs tie")}));
}

// The share is the number of different words both lines have, divided by the number of different
// words in either. Three words against three with two in common give 2 / 4, which is enough; two
// against two with one in common give 1 / 3, which is not. Case and punctuation do not count, nor
// do words of a single letter or digit.
TEST(CallNotesEngine, EchoIsDroppedOnlyWhenTimesOverlapAndWordsMostlyAgree)
{
    struct Case {
        const char* name;
        Segment mic;
        Segment system;
        bool dropped;
    };
    // The long cases follow the same arithmetic: words 0–39 against 5–44 share 35 of 45, against
    // 20–59 just 20 of 60. Three words inside a line of forty share 3 of 40, so being contained in
    // the other line is not enough. The astral letters take two UTF-16 units each, so word length
    // has to be counted in characters, or a single such letter would pass as a word of two.
    const std::vector<Case> cases{
        {"echo of the far side", {1, 3, "Okay, thank you very much."}, {2, 4, "okay thank you very much"}, true},
        {"touching is not overlapping", {0, 2, "Okay, thank you very much."}, {2, 4, "okay thank you very much"},
         false},
        {"one-letter words never echo", {1, 3, "I a 5 x 7"}, {1, 3, "I a 5 x 7"}, false},
        {"half the words shared", {1, 3, "alpha beta gamma"}, {1, 3, "alpha beta delta"}, true},
        {"a third shared", {1, 3, "alpha beta"}, {1, 3, "alpha gamma"}, false},
        {"repeats count once", {1, 3, "yes yes yes no"}, {1, 3, "yes maybe"}, false},
        {"cyrillic in other case", {1, 3, "Да, ПОНЯТНО"}, {1, 3, "да понятно"}, true},
        {"same words far apart in time", {100, 103, "okay thank you"}, {1, 3, "okay thank you"}, false},
        {"long words alike", {1, 3, "Internationalization matters"}, {1, 3, "internationalization MATTERS"}, true},
        {"long words differing late", {1, 3, "internationalization"}, {1, 3, "internationalisation"}, false},
        {"accented words in other case", {1, 3, "ÜBERMÄSSIG schön"}, {1, 3, "übermässig Schön"}, true},
        {"one astral letter a word", {1, 3, "𝒜 𝒞 𝒟"}, {1, 3, "𝒜 𝒞 𝒟"}, false},
        {"astral words", {1, 3, "𝒜𝒞 𝒟𝒟"}, {1, 3, "𝒜𝒞 𝒟𝒟"}, true},
        // Long lines: sets of more than a few dozen words are compared in
        // another way than short ones.
        {"long lines mostly alike", {1, 3, words(0, 40)}, {1, 3, words(5, 45)}, true},
        {"long lines mostly apart", {1, 3, words(0, 40)}, {1, 3, words(20, 60)}, false},
        {"a long line's repeats count once", {1, 3, words(0, 20) + u' ' + words(0, 20) + u' ' + words(0, 20)},
         {1, 3, words(0, 20)}, true},
        {"a short line inside a long one", {1, 3, words(0, 3)}, {1, 3, words(0, 40)}, false},
        {"a long line against a short one alike", {1, 3, words(0, 34)}, {1, 3, words(0, 30)}, true},
    };
    for (const Case& c : cases) {
        const std::vector<Segment> mic{c.mic};
        const std::vector<Segment> system{c.system};
        const std::vector<Line> merged = CallNotes::mergedLines(mic, system, 0);
        const bool kept = std::any_of(merged.begin(), merged.end(), [](const Line& line) { return line.speaker == u"Me"; });
        EXPECT_EQ(!kept, c.dropped) << c.name;
        // An echo removes the microphone's line; the system line stays in either case, so one or
        // two lines remain.
        EXPECT_EQ(merged.size(), c.dropped ? 1u : 2u) << c.name;
    }
}

// The matching system line is not the nearest: one long line began long
// before and still runs, another one overlapping lies between.
TEST(CallNotesEngine, EchoIsFoundAmongSeveralOverlappingLines)
{
    std::vector<Segment> system{{0, 500, "the whole long welcome speech"}};
    // The filler with number 29 runs from 300 to 308 and is the only one overlapping the
    // microphone's lines at 300 to 306. A search that stopped at the system line starting nearest
    // would find it and miss the speech that began at 0.
    for (int at = 0; at < 40; ++at)
        system.push_back({10.0 + at * 10, 18.0 + at * 10, u"filler number %1 here"_s.arg(at)});
    // The first line shares 4 of 5 words with the long speech and is dropped. The second has the
    // same times but other words, so it must stay.
    const std::vector<Segment> mic{{300, 306, "the whole long welcome"}, {300, 306, "something else entirely"}};
    const std::vector<Line> merged = CallNotes::mergedLines(mic, system, 0);
    const auto mine = std::count_if(merged.begin(), merged.end(), [](const Line& line) { return line.speaker == u"Me"; });
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(merged.size(), system.size() + 1);
}

TEST(CallNotesEngine, TheTranscriptStampsEachLineWithItsSpeaker)
{
    // The lines are not in order of time, and the transcript keeps them as given. Hours appear
    // once needed, as in 3725 seconds = 1:02:05, and a start before zero, which a shift can
    // produce, is shown as 0:00.
    const std::vector<Line> lines{them(65, 67, "Can we move it to Friday?"), {7, 9, std::nullopt, "text"},
                                  me(3725, 3726, "Late."), me(-2, 0, "Early.")};
    EXPECT_EQ(CallNotes::transcript(lines, 0, 4),
              "[1:05] Them: Can we move it to Friday?\n[0:07] text\n[1:02:05] Me: Late.\n[0:00] Me: Early.");
    // The range is half open: 1 to 2 is a single line, 2 to 2 none.
    EXPECT_EQ(CallNotes::transcript(lines, 1, 2), "[0:07] text");
    EXPECT_EQ(CallNotes::transcript(lines, 2, 2), "");
}

TEST(CallNotesEngine, LinesAreCutIntoTheWindowsOfTheirTimes)
{
    std::vector<Line> lines;
    std::vector<Segment> segments;
    for (int at = 0; at < 100; ++at) {
        lines.push_back(at % 2 ? me(at * 10, at * 10 + 10, "x") : them(at * 10, at * 10 + 10, "y"));
        segments.push_back({at * 10.0, at * 10.0 + 10, "z"});
    }
    // Speakers must not influence the cut: lines get the same windows as bare segments with the
    // same times. The first window holds 48 lines of 10 seconds, which make up 480.
    EXPECT_EQ(CallNotes::windows(lines), ClipFinder::windows(segments, 480, 60));
    EXPECT_EQ(CallNotes::windows(lines).front(), ClipFinder::Window(0, 48));
}

// Lines that differ in their text alone, without speakers and with the same times, for the tests
// of language detection.
std::vector<Line> linesOf(const QStringList& texts)
{
    std::vector<Line> made;
    for (const QString& text : texts)
        made.push_back({0, 1, std::nullopt, text});
    return made;
}

TEST(CallNotesEngine, TheSpokenLanguageIsOneOfTheTenOrNone)
{
    struct Case {
        const char* expected;  // empty: none
        QStringList texts;
    };
    // Several languages here are close neighbours, such as Czech and Slovak or Russian and
    // Ukrainian, so the script or a few accents cannot decide alone. Portuguese must give no
    // language rather than the similar Spanish, and a single short word is too little for a
    // verdict.
    const std::vector<Case> cases{
        {"en", {u"Okay, thank you very much for joining the call today."_s,
                u"We will send the contract by Friday and talk again next week about the budget."_s}},
        {"ru", {u"Добрый день, спасибо, что нашли время."_s,
                u"Мы отправим договор до пятницы и созвонимся на следующей неделе по бюджету."_s}},
        {"cs", {u"Dobrý den, děkuji vám za váš čas."_s,
                u"Pošleme vám smlouvu do pátku a pak si znovu zavoláme příští týden kvůli rozpočtu."_s}},
        {"uk", {u"Добрий день, дякую, що знайшли час."_s,
                u"Ми надішлемо договір до п'ятниці і зателефонуємо наступного тижня щодо бюджету."_s}},
        {"sk", {u"Áno, súhlasím s vami. Musíme to urobiť čo najskôr, lebo inak nestihneme termín."_s,
                u"Povedzte mi, prosím, kedy budete mať čas na stretnutie."_s,
                u"Môžeme sa stretnúť v pondelok alebo v utorok popoludní."_s}},
        {"de", {u"Guten Tag, vielen Dank, dass Sie sich die Zeit genommen haben."_s,
                u"Wir schicken Ihnen den Vertrag bis Freitag und sprechen nächste Woche über das Budget."_s}},
        {"fr", {u"Bonjour, merci beaucoup d'avoir pris le temps de nous parler."_s,
                u"Nous vous enverrons le contrat avant vendredi et nous reparlerons du budget la semaine prochaine."_s}},
        {"es", {u"Buenos días, muchas gracias por dedicarnos su tiempo."_s,
                u"Le enviaremos el contrato antes del viernes y hablaremos del presupuesto la próxima semana."_s}},
        {"it", {u"Buongiorno, grazie mille per averci dedicato il suo tempo."_s,
                u"Le manderemo il contratto entro venerdì e parleremo del bilancio la settimana prossima."_s}},
        {"pl", {u"Dzień dobry, bardzo dziękuję za poświęcony czas."_s,
                u"Wyślemy umowę do piątku i zadzwonimy w przyszłym tygodniu w sprawie budżetu."_s}},
        // A language the notes have no words of, and too little to judge.
        {"", {u"Bom dia, muito obrigado pelo seu tempo."_s,
              u"Vamos enviar o contrato até sexta-feira e falamos na próxima semana sobre o orçamento."_s}},
        {"", {u"Hi."_s}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const std::optional<QString> found = CallNotes::detectLanguage(linesOf(c.texts));
        // Qt treats a null and an empty string as equal, so a missing result matches the empty
        // code in the table.
        EXPECT_EQ(found.value_or(QString()), QString::fromLatin1(c.expected)) << c.texts.join(u' ').toStdString();
    }
}

TEST(CallNotesEngine, OnlyTheFirstFourHundredLinesAreRead)
{
    QStringList texts;
    // The Russian lines that follow are twice as many, so reading the whole conversation would tip
    // the result away from English.
    for (int at = 0; at < 400; ++at)
        texts.append(u"We will send the contract by Friday and talk again next week."_s);
    for (int at = 0; at < 800; ++at)
        texts.append(u"Мы отправим договор до пятницы и созвонимся на следующей неделе."_s);
    EXPECT_EQ(CallNotes::detectLanguage(linesOf(texts)), u"en"_s);
}

TEST(CallNotesEngine, TheNotesLanguageIsTheChoiceElseTheDetectedOne)
{
    // Both "auto" and an empty choice leave the decision to detection. When that found nothing,
    // "auto" is passed on, and the prompts then ask for the conversation's own language.
    EXPECT_EQ(CallNotes::notesLanguage(u"auto"_s, std::nullopt), "auto");
    EXPECT_EQ(CallNotes::notesLanguage(u""_s, u"cs"_s), "cs");
    EXPECT_EQ(CallNotes::notesLanguage(u"de"_s, u"cs"_s), "de");
    EXPECT_EQ(CallNotes::notesLanguage(u"auto"_s, u"ru"_s), "ru");
}

TEST(CallNotesEngine, LanguagesAreNamedInThemselvesAndInEnglish)
{
    EXPECT_EQ(CallNotes::languageName(u"ru"_s), u"Русский"_s);
    EXPECT_EQ(CallNotes::languageName(u"es"_s), u"Español"_s);
    EXPECT_EQ(CallNotes::languageName(u"de"_s), u"Deutsch"_s);
    EXPECT_EQ(CallNotes::englishLanguageName(u"ru"_s), u"Russian"_s);
    // Portuguese is not among the detected languages but can still be chosen, so it needs a name
    // for the prompts.
    EXPECT_EQ(CallNotes::englishLanguageName(u"pt"_s), u"Portuguese"_s);
}

TEST(CallNotesEngine, TheInstructionAndReminderNameTheLanguage)
{
    EXPECT_EQ(CallNotes::languageInstruction(u"auto"_s), "Write in the language of the conversation.");
    EXPECT_EQ(CallNotes::languageInstruction(u""_s), "Write in the language of the conversation.");
    EXPECT_EQ(CallNotes::languageInstruction(u"de"_s),
              "Write the notes in German, even if the conversation is in another language; keep names and exact "
              "quotes as they were said.");
    // The reminder goes after the transcript and repeats the request in the target language
    // itself.
    EXPECT_EQ(CallNotes::withLanguageReminder(u"Transcript:\nx"_s, u"de"_s),
              "Transcript:\nx\n\nWrite every text value of the JSON (summary, key_points, decisions, action items, "
              "open_questions) in German. Schreibe alles auf Deutsch.");
    // Without a sentence of its own in the target language the reminder consists of the English
    // part alone.
    EXPECT_EQ(CallNotes::withLanguageReminder(u"T"_s, u"pt"_s),
              "T\n\nWrite every text value of the JSON (summary, key_points, decisions, action items, "
              "open_questions) in Portuguese.");
    // With no language settled there is nothing to remind of, and the input must come back
    // unchanged.
    EXPECT_EQ(CallNotes::withLanguageReminder(u"T"_s, u"auto"_s), "T");
    EXPECT_EQ(CallNotes::withLanguageReminder(u"T"_s, u""_s), "T");
}

// The list of decisions is empty, so the tests using these notes also cover an empty list. The
// slash in the key point matters for the JSON, where some writers would escape it.
CallNotes::Notes sampleNotes()
{
    return {u"We agreed on the plan."_s,
            {u"Budget and/or scope"_s},
            {},
            {{u"Me"_s, u"Send the draft"_s, u"Monday"_s}},
            {u"Who signs?"_s}};
}

TEST(CallNotesEngine, MergePromptsAndInputsFollowTheLanguage)
{
    const QString head = u"These are notes of consecutive parts of one conversation. Merge them into notes for the "
                         u"whole conversation: one summary (3–4 sentences), up to 8 key points without repeats, all "
                         u"decisions, all action items without duplicates, and only the open questions that were "
                         u"not answered later. "_s;
    // Without a settled language the merge keeps that of the partial notes. With one, the general
    // language instruction takes the place of that sentence.
    EXPECT_EQ(CallNotes::mergePrompt(u"auto"_s),
              head + u"Keep the language of the notes. Never invent anything. Return only JSON."_s);
    EXPECT_EQ(CallNotes::mergePrompt(u"fr"_s), head + CallNotes::languageInstruction(u"fr"_s)
                                                   + u" Never invent anything. Return only JSON."_s);
    // The second part is empty but still gets its number and its JSON. Numbering starts at 1, and
    // a blank line separates the parts.
    const std::vector<CallNotes::Notes> parts{sampleNotes(), CallNotes::Notes{}};
    EXPECT_EQ(CallNotes::mergeInput(parts), u"Part 1:\n"_s + CallNotes::notesJSON(parts[0]) + u"\n\nPart 2:\n"_s
                                                + CallNotes::notesJSON(parts[1]));
    EXPECT_EQ(CallNotes::mergeInput({}), "");
}

TEST(CallNotesEngine, TheNotesJsonIsCompactSortedAndReadsBack)
{
    const QString json = CallNotes::notesJSON(sampleNotes());
    // Sorted keys and no spaces make the text the same for equal notes, and the slash stays
    // unescaped.
    EXPECT_EQ(json, u"{\"action_items\":[{\"what\":\"Send the draft\",\"when\":\"Monday\",\"who\":\"Me\"}],"
                    u"\"decisions\":[],\"key_points\":[\"Budget and/or scope\"],\"open_questions\":[\"Who signs?\"],"
                    u"\"summary\":\"We agreed on the plan.\"}"_s);
    // The written form goes through the same parser as a model's reply, so cleaning must leave
    // notes that are already clean untouched.
    EXPECT_EQ(CallNotes::parseNotes(json), sampleNotes());
    EXPECT_TRUE(CallNotes::Notes{}.isEmpty());
    EXPECT_FALSE(sampleNotes().isEmpty());
    // One filled list is enough for notes not to count as empty, even without a summary.
    EXPECT_FALSE((CallNotes::Notes{{}, {}, {}, {}, {u"?"_s}}.isEmpty()));
}

// The leniency concerns the wrapping: blanks and code fences around the object are removed. The
// content is held to the full form, so a missing key, a wrong type in a list or an incomplete
// action item refuses the whole reply instead of giving partial notes.
TEST(CallNotesEngine, RepliesAreReadLenientlyButNeedEveryKey)
{
    const QString whole = u"{\"summary\":\" Fine. \",\"key_points\":[],\"decisions\":[],\"action_items\":[],"
                          u"\"open_questions\":[]}"_s;
    struct Case {
        const char* name;
        QString reply;
        bool read;
    };
    const std::vector<Case> cases{
        {"plain", whole, true},
        {"fenced", u"\n ```json\n"_s + whole + u"\n```\n"_s, true},
        {"bare fence", u"```"_s + whole + u"```"_s, true},
        {"no open questions", u"{\"summary\":\"\",\"key_points\":[],\"decisions\":[],\"action_items\":[]}"_s, false},
        {"an array", u"["_s + whole + u"]"_s, false},
        {"prose", u"Here are the notes you asked for."_s, false},
        {"a number among key points", QString(whole).replace(u"\"key_points\":[]"_s, u"\"key_points\":[1]"_s), false},
        {"an item without when",
         QString(whole).replace(u"\"action_items\":[]"_s, u"\"action_items\":[{\"who\":\"Me\",\"what\":\"x\"}]"_s),
         false},
        {"empty", u""_s, false},
    };
    for (const Case& c : cases) {
        const std::optional<CallNotes::Notes> notes = CallNotes::parseNotes(c.reply);
        EXPECT_EQ(notes.has_value(), c.read) << c.name;
        if (notes) {
            // The blanks around the summary in the reply are gone after parsing.
            EXPECT_EQ(notes->summary, "Fine.") << c.name;
        }
    }
}

TEST(CallNotesEngine, RepliesAreCleanedOfBlanksRepeatsAndNamedDeadlines)
{
    // In this raw string the \n and \t reach the parser as JSON escapes and become real line
    // breaks and tabs inside the values.
    const QString reply = uR"({"summary":"\n Sum \n",
        "key_points":["Budget approved"," budget approved ","","\n","Scope cut"],
        "decisions":["A","a","B"],
        "action_items":[
            {"who":" Me ","what":"Send the contract by Friday","when":" friday "},
            {"who":"Them","what":"  \t ","when":"Monday"},
            {"who":"Anna","what":"Book a room ","when":" Tuesday\n"}],
        "open_questions":["Why?","why?"]})"_s;
    const std::optional<CallNotes::Notes> notes = CallNotes::parseNotes(reply);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->summary, "Sum");
    // Entries are trimmed before they are compared, and without regard to case, so " budget
    // approved " repeats the first entry. The first spelling wins and blank entries disappear.
    EXPECT_EQ(notes->keyPoints, (QStringList{u"Budget approved"_s, u"Scope cut"_s}));
    EXPECT_EQ(notes->decisions, (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(notes->openQuestions, QStringList{u"Why?"_s});
    // The first deadline is cleared because "friday" already occurs in the task itself, whatever
    // its case. The second item goes entirely, since its task is blank. Who and what keep the
    // blanks they came with, while a deadline that stays is trimmed.
    EXPECT_EQ(notes->actionItems, (std::vector<CallNotes::ActionItem>{
                                      {u" Me "_s, u"Send the contract by Friday"_s, u""_s},
                                      {u"Anna"_s, u"Book a room "_s, u"Tuesday"_s}}));
}

// The prompt asks for the same number of items and for untouched speakers. A model may ignore
// both, which is why sameShape and keepingSpeakers check and repair the result.
TEST(CallNotesEngine, TheTranslationPromptNamesTheTarget)
{
    EXPECT_EQ(CallNotes::translationPrompt(u"ru"_s),
              "You translate meeting notes. The input is the notes as JSON. Translate every text value into Russian. "
              "Keep the JSON structure and the number of items in every list exactly as they are: do not merge, "
              "split, add or drop anything. Keep names of people, companies and products, numbers, dates and exact "
              "quotes as they are. In action_items keep the \"who\" values Me and Them exactly as written, in "
              "English. Return only JSON.");
}

// The shape means the length of each list and whether there is a summary. The wording is not
// compared, since a translation is expected to change it.
TEST(CallNotesEngine, ATranslationMustKeepTheShape)
{
    const CallNotes::Notes source = sampleNotes();
    EXPECT_TRUE(CallNotes::sameShape(source, source));
    CallNotes::Notes more = source;
    more.keyPoints.append(u"Extra"_s);
    EXPECT_FALSE(CallNotes::sameShape(source, more));
    CallNotes::Notes fewer = source;
    fewer.actionItems.clear();
    EXPECT_FALSE(CallNotes::sameShape(source, fewer));
    // A summary appearing where the source had none breaks the shape just as an added list entry
    // does.
    CallNotes::Notes noSummary = source;
    noSummary.summary.clear();
    EXPECT_FALSE(CallNotes::sameShape(noSummary, source));
    CallNotes::Notes decided = source;
    decided.decisions.append(u"Yes"_s);
    EXPECT_FALSE(CallNotes::sameShape(source, decided));
    CallNotes::Notes otherWords = source;
    otherWords.summary = u"Autre"_s;
    otherWords.keyPoints = {u"Autre point"_s};
    EXPECT_TRUE(CallNotes::sameShape(source, otherWords));
}

// Items are paired by position, and the source decides: where its name begins with Me or Them as a
// whole word, that name replaces the translated one. "Meeting room" merely begins with the same
// letters, so its translation stays, as does that of Anna.
TEST(CallNotesEngine, TranslatedSpeakersArePutBack)
{
    const std::vector<CallNotes::ActionItem> source{{u"Them"_s, u"a"_s, {}},
                                                    {u"Anna"_s, u"b"_s, {}},
                                                    {u" Me, Anna"_s, u"c"_s, {}},
                                                    {u"Meeting room"_s, u"d"_s, {}}};
    CallNotes::Notes translated;
    translated.actionItems = {{u"Собеседник"_s, u"а"_s, {}},
                              {u"Анна"_s, u"б"_s, {}},
                              {u"Я, Анна"_s, u"в"_s, {}},
                              {u"Переговорная"_s, u"г"_s, {}},
                              {u"Them"_s, u"д"_s, {}}};
    const CallNotes::Notes kept = CallNotes::keepingSpeakers(source, translated);
    QStringList who;
    for (const CallNotes::ActionItem& item : kept.actionItems)
        who.append(item.who);
    EXPECT_EQ(who, (QStringList{u"Them"_s, u"Анна"_s, u" Me, Anna"_s, u"Переговорная"_s, u"Them"_s}));
    // Only the speaker is put back, the task remains translated.
    EXPECT_EQ(kept.actionItems[0].what, u"а"_s);
}

TEST(CallNotesEngine, SpeakerLabelsFollowTheLanguage)
{
    struct Case {
        QString who;
        QString code;
        QString shown;
    };
    // Just a leading Me or Them is replaced, in whatever case and only as a whole word, so
    // "Me/Them" becomes "Ich/Them" and "Mel" stays. Blanks around a name go when a label is put
    // in, but " Anna " comes back exactly as it was. For "auto" and for Portuguese, which have no
    // labels, the English word remains.
    const std::vector<Case> cases{
        {u"them"_s, u"fr"_s, u"Interlocuteur"_s},
        {u"Meeting"_s, u"fr"_s, u"Meeting"_s},
        {u"Me/Them"_s, u"de"_s, u"Ich/Them"_s},
        {u"Me"_s, u"auto"_s, u"Me"_s},
        {u"Them"_s, u"pt"_s, u"Them"_s},
        {u" Me, Anna"_s, u"ru"_s, u"Я, Anna"_s},
        {u"\tTHEM "_s, u"cs"_s, u"Protistrana"_s},
        {u"Them and Anna"_s, u"uk"_s, u"Співрозмовник and Anna"_s},
        {u"Mel"_s, u"de"_s, u"Mel"_s},
        {u" Anna "_s, u"de"_s, u" Anna "_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CallNotes::speakerLabel(c.who, c.code), c.shown) << c.who.toStdString() << " " << c.code.toStdString();
}

} // namespace
} // namespace tarnwick
