/*
 * Checks the pass that brings a plan into line with the command's wording for downloads, resizing,
 * tool windows, best moments, video splitting and fonts. directStep makes a step with a tool, a
 * source and sometimes file names; applyToolPhrases then settles the source and fills in options
 * such as the link, width or count. The first test runs that chain and compares the resulting
 * steps, the second stops after directStep, and the third covers the file name reader on its own.
 */
#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/DirectStep.h"
#include "agent/planner/ToolPhrases.h"
#include "agent/planner/VideoRequests.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

Step step(Tool tool, Source source, const std::function<void(Step&)>& change = {})
{
    Step made(tool);
    made.source = source;
    // Calling an empty std::function throws, and rows that need no change leave it empty.
    if (change)
        change(made);
    return made;
}

// The pass as the rule check calls it: on the command as typed, with the
// link read out and blanked, lower-cased and its quoted spans blanked.
QList<Step> afterPass(QList<Step> steps, const QString& typed)
{
    // webLink gets the typed command because the text beside it no longer holds the link.
    applyToolPhrases(steps, intentText(blankingWebLink(typed)), webLink(typed));
    return steps;
}

// Used just for the failure message. It leaves out inside, resize, count, seconds, link and the
// search words, so two plans can print the same and still be unequal.
std::string describe(const QList<Step>& steps)
{
    std::string text;
    for (const Step& each : steps) {
        text += each.tool.rawValue().toStdString() + "(" + each.source.rawValue().toStdString() + " format="
            + each.options.format.toStdString() + " kinds=" + std::to_string(each.match.kinds.size())
            + " names=" + each.match.names.join(u',').toStdString() + ") ";
    }
    return text;
}

TEST(ToolPhrasesTest, TheSixToolsAgreeWithTheCommandAndGetTheirOptions)
{
    const QString link = u"https://youtu.be/xyz"_s;
    ResizeSpec width1080;
    width1080.width = 1080;

    const struct {
        QString command;
        // The model's steps; none: the step the command alone makes.
        std::optional<QList<Step>> model;
        QList<Step> expected;
    } cases[] = {
        {u"скачай это видео "_s + link,
         QList<Step>{step(Tool::select, Source::match, [](Step& s) { s.match.kinds = {Kind::video}; }),
                     step(Tool::describe, Source::previous)},
         {step(Tool::downloadVideo, Source::none,
               [&](Step& s) {
                   s.options.link = link;
                   s.options.format = u"best"_s;
               }),
          step(Tool::describe, Source::previous)}},
        // Without download wording the download goes; without a tool named,
        // the tool window goes.
        {u"переименуй файлы по дате"_s,
         QList<Step>{step(Tool::downloadVideo, Source::none), step(Tool::rename, Source::selection),
                     step(Tool::openTool, Source::none)},
         {step(Tool::rename, Source::selection)}},
        {u"сделай все картинки 1080 по ширине"_s, QList<Step>{},
         {step(Tool::resize, Source::selection, [&](Step& s) { s.options.resize = width1080; })}},
        {u"сделай все картинки 1080 по ширине"_s, std::nullopt,
         {step(Tool::resize, Source::match, [&](Step& s) {
             // "все картинки" widens the step to a match on images; the next row, without "все",
             // stays on the selection.
             s.options.resize = width1080;
             s.match.kinds = {Kind::image};
         })}},
        {u"сделай картинки 1080 по ширине"_s, std::nullopt,
         {step(Tool::resize, Source::selection, [&](Step& s) { s.options.resize = width1080; })}},
        {u"открой карту размеров"_s,
         QList<Step>{step(Tool::open, Source::selection, [](Step& s) {
             s.inside = u"Refs"_s;
             s.match.names = {u"*.psd"_s};
         })},
         {step(Tool::openTool, Source::none, [](Step& s) {
             // The size map keeps the folder the model gave but loses its name pattern; the
             // journal in the next row loses the folder as well.
             s.inside = u"Refs"_s;
             s.options.format = u"size_map"_s;
         })}},
        {u"открой журнал операций"_s,
         QList<Step>{step(Tool::open, Source::selection, [](Step& s) { s.inside = u"Refs"_s; })},
         {step(Tool::openTool, Source::none, [](Step& s) { s.options.format = u"journal"_s; })}},
        // The listing step picks the files, and the tool window follows it.
        {u"сравни эти картинки"_s,
         QList<Step>{step(Tool::select, Source::match, [](Step& s) { s.match.names = {u"a.png"_s, u"b.png"_s}; })},
         {step(Tool::select, Source::match, [](Step& s) { s.match.names = {u"a.png"_s, u"b.png"_s}; }),
          step(Tool::openTool, Source::previous, [](Step& s) { s.options.format = u"visual_diff"_s; })}},
        {u"открой журнал операций"_s, QList<Step>{step(Tool::move, Source::selection)},
         {step(Tool::move, Source::selection)}},
        {u"сделай слайд-шоу из всех картинок"_s, QList<Step>{step(Tool::openTool, Source::none)},
         {step(Tool::openTool, Source::match, [](Step& s) {
             // "из всех картинок" turns source none into a match on images, while the bare
             // slideshow command in the next row falls back to the selection.
             s.options.format = u"slideshow"_s;
             s.match.kinds = {Kind::image};
         })}},
        {u"сделай слайд-шоу"_s, std::nullopt,
         {step(Tool::openTool, Source::selection, [](Step& s) { s.options.format = u"slideshow"_s; })}},
        // The description was the tool's own words.
        {u"5 лучших моментов по 30 секунд"_s,
         QList<Step>{step(Tool::describe, Source::selection, [](Step& s) {
             s.match.description = u"лучшие моменты"_s;
             s.match.text = u"моменты"_s;
         })},
         {step(Tool::bestParts, Source::selection, [](Step& s) {
             // Each number goes by the word after it: 5 before "лучших моментов" is the count, and
             // 30 before "секунд" is the seconds.
             s.options.count = 5;
             s.options.seconds = 30;
         })}},
        {u"разрежь видео на куски"_s, QList<Step>{step(Tool::storyboard, Source::selection)},
         {step(Tool::splitVideo, Source::selection)}},
        {u"отключи эти шрифты"_s, QList<Step>{step(Tool::activateFont, Source::selection)},
         {step(Tool::deactivateFont, Source::selection)}},
        {u"скачай только звук "_s + link, QList<Step>{step(Tool::trash, Source::selection)},
         {step(Tool::trash, Source::selection),
          step(Tool::downloadVideo, Source::none, [&](Step& s) {
              s.options.link = link;
              s.options.format = u"audio"_s;
          })}},
        // A listing step that no split is confused with hands its files on.
        {u"разрежь видео на куски"_s,
         QList<Step>{step(Tool::select, Source::match, [](Step& s) { s.match.names = {u"x.mov"_s}; })},
         {step(Tool::select, Source::match, [](Step& s) { s.match.names = {u"x.mov"_s}; }),
          step(Tool::splitVideo, Source::previous)}},
    };
    for (const auto& entry : cases) {
        QList<Step> steps;
        // An empty list and nullopt are different cases. For "сделай все картинки 1080 по ширине"
        // an empty model plan gains a resize on the selection, while nullopt starts from
        // directStep, whose source none the pass turns into a match on images.
        if (entry.model) {
            steps = *entry.model;
        } else {
            const std::optional<Step> direct = directStep(entry.command);
            // Guards the dereference below. A failure here ends the whole test, so later rows do
            // not run.
            ASSERT_TRUE(direct) << entry.command.toStdString();
            steps = {*direct};
        }
        const QList<Step> result = afterPass(steps, entry.command);
        EXPECT_EQ(result, entry.expected) << entry.command.toStdString() << "\n got " << describe(result)
                                          << "\n want " << describe(entry.expected);
    }
}

TEST(ToolPhrasesTest, TheDirectStepIsTheFirstRuleTheCommandMeets)
{
    // The expected steps carry no options: the vimeo row has no link and the resize row no width,
    // since applyToolPhrases adds those later. A greeting meets no rule and gives nullopt.
    const struct {
        QString command;
        std::optional<Step> expected;
    } cases[] = {
        {u"скопируй ссылку на «Brief final.pdf» и logo.png"_s,
         step(Tool::copyLink, Source::match,
              [](Step& s) { s.match.names = {u"Brief final.pdf"_s, u"logo.png"_s}; })},
        {u"скопируй ссылку"_s, step(Tool::copyLink, Source::selection)},
        {u"скачай https://vimeo.com/1"_s, step(Tool::downloadVideo, Source::none)},
        {u"найди лучшие моменты"_s, step(Tool::bestParts, Source::selection)},
        {u"split video"_s, step(Tool::splitVideo, Source::selection)},
        {u"сделай все картинки 1080 по ширине"_s, step(Tool::resize, Source::none)},
        {u"disable these fonts"_s, step(Tool::deactivateFont, Source::selection)},
        {u"открой карту размеров"_s, step(Tool::openTool, Source::none)},
        {u"привет, как дела"_s, std::nullopt},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(directStep(entry.command), entry.expected) << entry.command.toStdString();
}

TEST(ToolPhrasesTest, FileNamesNeedADotAndALetterAndAreNoAddressesOrPaths)
{
    // Quotes let a name hold a space: "Brief final.pdf" is one name, whereas logo.png is read as a
    // single bare word.
    EXPECT_EQ(fileNames(u"скопируй ссылку на «Brief final.pdf» и logo.png"_s),
              (QStringList{u"Brief final.pdf"_s, u"logo.png"_s}));
    // Of the four words with a dot one is left. The mail address, the path and 1.5, which has no
    // letter, are refused, and the brackets and "!" are stripped from cut.final. The ending need
    // not be a known file type.
    EXPECT_EQ(fileNames(u"send to ann@studio.com a/b.txt, version 1.5 and (cut.final)!"_s),
              QStringList{u"cut.final"_s});
    // A quoted name named twice stays twice; a bare repeat is not added.
    EXPECT_EQ(fileNames(u"“a.pdf” и “a.pdf”, b.PNG, b.PNG"_s),
              (QStringList{u"a.pdf"_s, u"a.pdf"_s, u"b.PNG"_s}));
}

} // namespace
} // namespace tarnwick::Agent
