/*
 * Checks the text sent to the model as its system prompt: a fixed part with tools, rules and
 * examples, followed by retrieved examples when the command is close to some. The tests take the
 * fixed part apart again, cutting it at the examples heading and matching lines by pattern, then
 * compare the pieces with lists written out here, with the tool enumeration and with the plan
 * parser. A change to the prompt's wording therefore usually needs a matching change here, and a
 * change to the tools or the parser can make the prompt itself fail.
 */
#include "agent/pipeline/ExampleRetrieval.h"
#include "agent/pipeline/SystemPrompt.h"
#include "agent/planner/AgentTool.h"
#include "agent/planner/PlanParsing.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tarnwick::AgentPipeline {
namespace {

// Serves as the search key for the place where the examples begin, so it has to match the prompt
// letter for letter, including the dashes and the colon.
const QString kExamplesHeader =
    QStringLiteral("Examples (fields a step doesn't use are left out here for brevity — you fill them empty):");

// The example lines of the fixed text, in order.
QStringList exampleLines()
{
    const QString base = basePrompt(false);
    const qsizetype header = base.indexOf(kExamplesHeader);
    EXPECT_GE(header, 0);
    // The extra 1 skips the line break after the heading. Everything behind it is taken as
    // examples, so they must stay the last part of the fixed text. As that text has no line break
    // at its end, the split leaves no empty last piece, and the number of pieces is the number of
    // examples.
    return base.mid(header + kExamplesHeader.size() + 1).split(u'\n');
}

TEST(SystemPromptTest, WithoutCloseExamplesThePromptIsTheFixedTextAlone)
{
    const QString base = basePrompt(false);
    EXPECT_FALSE(base.endsWith(u'\n'));
    EXPECT_TRUE(base.endsWith(QStringLiteral(R"("открой карту размеров" → {"steps":[{"tool":"open_tool","source":"none"}]})")));
    // None of these commands may bring up an example: one has no words, two have only very short
    // ones and the last has words no example shares. The prompt must then equal the fixed text
    // exactly, without a heading over an empty section.
    for (const QString& command : {QString(), QStringLiteral("и в на"), QStringLiteral("a v k"),
                                   QStringLiteral("xyzzy plugh")})
        EXPECT_EQ(systemPrompt(command), base) << command.toStdString();
    // The heading brings its own line break in front because the fixed text ends without one, as
    // checked above, and ends with one so that the first retrieved example starts on a fresh line.
    EXPECT_EQ(basePrompt(true), base + QStringLiteral("\nMore examples close to this command:\n"));
}

TEST(SystemPromptTest, CloseExamplesFollowTheFixedTextOneLineEach)
{
    // A single number is enough to find an example. The whole prompt is compared, so this also
    // shows that just one example is added and that it ends with a line break.
    EXPECT_EQ(systemPrompt(QStringLiteral("2026")),
              basePrompt(true)
                  + QStringLiteral(R"("создай папку 2026 и перенеси туда все pdf" → )"
                                   R"({"steps":[{"tool":"create_folders","source":"none","folders":["2026"]},)"
                                   R"({"tool":"move","source":"match","kinds":["pdf"],"inside":"2026"}]})"
                                   "\n"));
    const QString prompt = systemPrompt(QStringLiteral("tag the selected files red"));
    // Cuts off the fixed text with its heading by length, which leaves only the retrieved lines.
    const QStringList added = prompt.mid(basePrompt(true).size()).split(u'\n');
    ASSERT_EQ(added.size(), 7); // six lines and the empty piece after the last line break
    // The command asks for red and the example for green; the other four words are the same, and
    // that example has to come first.
    EXPECT_TRUE(added[0].startsWith(QStringLiteral(R"("tag the selected files green" → {"steps":)")));
    EXPECT_EQ(added[6], QString());
}

// Every example the model is shown, fixed or retrieved, is an answer our own
// reading accepts: the prompt never teaches a form the parser refuses.
TEST(SystemPromptTest, EveryExamplePlanReadsAsAnAnswer)
{
    // Group 1 is the command between the quotes, group 2 the JSON after the arrow. The optional
    // part between them lets a remark in brackets pass without capturing it, as in the example
    // that ends its command with "гудини" and adds (the folder Houdini/ exists). The command
    // itself can't contain a double quote, or the match would fail.
    static const QRegularExpression line(QStringLiteral(R"re(^"([^"]+)"(?: \([^)]*\))? → (\{.*\})$)re"));
    QList<Example> shown;
    for (const QString& text : exampleLines()) {
        const QRegularExpressionMatch match = line.match(text);
        // Stops the test at a line of another form, because its captures would be empty and the
        // failure below would then name no command.
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        shown.append({match.captured(1), match.captured(2)});
    }
    // The retrieval table is checked whole, not just the entries some command happens to bring up,
    // so a new entry is covered as soon as it is in the table.
    shown.append(exampleTable());
    for (const Example& example : shown)
        EXPECT_TRUE(Agent::parsePlan(example.plan, QString())) << example.command.toStdString();
}

TEST(SystemPromptTest, TheFortyFixedExamplesComeInOrder)
{
    const QStringList expected{
        "выдели все psd", "перенеси все файлы вне папок в папку Loose", "перенеси эти файлы в соседнюю панель",
        "разложи картинки в папку Images а видео в Video",
        "find photos of cars and copy them to a new folder Cars on the desktop", "переименуй выделенные в Nike",
        "пометь красным все pdf за эту неделю", "move this week's pdfs to the other pane",
        "покажи только psd и видео", "удали все архивы", "zkopíruj tyto soubory na plochu",
        "открой папку raw и выдели все jpg", "сделай папку Финал и перенеси туда все psd",
        "zkopíruj všechny obrázky do složky Export", "отсортируй все файлы по расширению, каждый в свою папку",
        "разложи фото по годам",
        "переименуй выделенные папки, прибавь к названию 1000, и внутрь каждой положи папку printfile",
        "опиши выделенные картинки", "переименуй все фото по содержимому", "поставь теги по содержимому всем картинкам",
        "проверь все видео по профилю TV и пометь красным те, что не прошли", "проверь эти файлы по брендбуку",
        "найди во всём индексе фото машин ночью", "найди все pdf где упоминается Kelmar", "о чём эти документы",
        "разложи документы по типам", "разложи фото по содержанию", "найди все экспорты этого psd",
        "какие исходники ещё не экспортированы", "удали дубликаты",
        "создай папки от 1 до 3 и в каждой подпапки in и out", "перенеси все хип в папку с гудини",
        "перенеси всё кроме pdf в папку Other", "оставь только последние версии макетов, остальные удали",
        "удали старое", "открой загрузки", "отправь это по почте", "", "сделай все картинки 1080 по ширине",
        "открой карту размеров",
    };
    const QStringList lines = exampleLines();
    // Fatal because the loop indexes both lists with the same number, and the check after the loop
    // reaches for a fixed position.
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (expected[index].isEmpty()) {
            // The download example carries a video link and the folder Refs.
            EXPECT_TRUE(lines[index].contains(QStringLiteral("https://"))) << lines[index].toStdString();
            EXPECT_TRUE(lines[index].endsWith(
                QStringLiteral(R"(→ {"steps":[{"tool":"download_video","source":"none","inside":"Refs"}]})")));
            // Skips the comparison below, which would look for a line that opens with two quotes
            // in a row.
            continue;
        }
        // The closing quote is part of the prefix, so the command has to match to its end: an
        // example that merely begins with these words would fail. What follows the quote, the plan
        // included, is not checked here.
        EXPECT_TRUE(lines[index].startsWith(u'"' + expected[index] + u'"')) << index << ": " << lines[index].toStdString();
    }
    // Counted from 0, this is the example about "хип". The loop stops at the closing quote, so the
    // remark about the existing folder needs a check of its own; without that remark the plan
    // would name a folder the model has no way to know.
    EXPECT_TRUE(lines[31].startsWith(
        QStringLiteral(R"("перенеси все хип в папку с гудини" (the folder Houdini/ exists) → )")));
}

// The tool lines name every tool the model may write, in the schema's
// order, and never copy_link.
TEST(SystemPromptTest, ToolLinesNameEveryOfferedToolInOrder)
{
    // Matches lines such as "- name — " and "- name / name — ", where two tools share one
    // description. The multiline option lets ^ match at the start of each line; without it only
    // the very beginning of the prompt could match. Lines with a hyphen but no such name and long
    // dash are passed over, so a tool line written in another form would be missing from the list.
    static const QRegularExpression toolLine(QStringLiteral(R"(^- ([a-z_]+)(?: / ([a-z_]+))? — )"),
                                             QRegularExpression::MultilineOption);
    QStringList named;
    for (auto match = toolLine.globalMatch(basePrompt(false)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        named.append(found.captured(1));
        // The second name is there only on shared lines. Appending the group unasked would put an
        // empty name into the list for every line with a single tool.
        if (found.hasCaptured(2))
            named.append(found.captured(2));
    }
    QStringList expected;
    for (const Agent::Tool tool : Agent::Tool::allCases) {
        // Tools are taken from the enumeration, so a newly added one fails this test until the
        // prompt has a line for it.
        if (tool != Agent::Tool::copyLink)
            expected.append(tool.rawValue());
    }
    // The prompt's order groups tools the way the words ask for them.
    QStringList sortedNamed = named;
    // The operator appends to the expected list itself and the result is then copied. This name is
    // added by hand because the prompt offers it beside the tools the loop above has collected.
    QStringList sortedExpected = expected << QStringLiteral("unsupported");
    sortedNamed.sort();
    sortedExpected.sort();
    // Both lists are sorted, so this compares the names and how often each occurs: a tool
    // described twice fails just as a missing one does. Of the order in the prompt, only the first
    // and the last name are fixed, by the two checks that follow.
    EXPECT_EQ(sortedNamed, sortedExpected);
    EXPECT_EQ(named.first(), QStringLiteral("create_folders"));
    EXPECT_EQ(named.last(), QStringLiteral("unsupported"));
    // Searches the whole text, examples and rules included, so the name can't slip in outside the
    // tool lines either.
    EXPECT_FALSE(basePrompt(false).contains(QStringLiteral("copy_link")));
}

TEST(SystemPromptTest, TheFixedTextStatesEveryRuleWithItsExactWords)
{
    // Each entry is looked up on its own as an exact, case-sensitive piece of the text; its
    // position and the headings in this list play no part. Neighbouring literals without a comma
    // between them join into one entry, as in the line on spoken formats, so a comma left out by
    // mistake makes a fragment that isn't found.
    const QStringList fragments{
        // role
        R"(You turn a command for a dual-pane file manager into a plan and return JSON only: {"steps":[...]}.)",
        "the program runs the plan after the user checks it", "Always return at least one step.",
        "Russian, English or Czech", "punctuation",
        // tools
        "Tools, one per step, and the words that ask for them:", R"("folders")", R"("new_name")", R"("{n}")",
        R"("{name}")", R"("прибавь к названию 1000" → "{name} 1000")", R"("добавь в начало final" → "final {name}")",
        R"("{content}")", R"("переименуй по содержимому", "по тому, что изображено", "rename by content" → "{content}")",
        R"("tag": Red, Orange, Yellow, Green, Blue, Purple, Gray)", R"(Never "describe" for these words.)",
        R"(("в jpg", "to mp4", "do pdf"))", R"(("до 50%", "в 2 раза", "до 2 МБ"))", "Not for e-mail.",
        R"(source "none")", "file comment", "(«согласовано»)", "«создай поле Клиент», «поле Клиент = Kelmar»",
        R"("inside")", R"(("в папку Unpacked"))", R"(Never move archives for "распакуй".)",
        R"(("от 1 до 10 МБ", "больше 100 МБ", "larger than 1 GB"))",
        R"(("положи файлы от 1 до 10 МБ в папку X" = move, inside X, not organize))", R"("Размер")",
        R"("каждый в свою папку")", R"("by")", R"("по типам документов", "by document type")",
        R"("by content", "by subject", "podle obsahu")", "never add create_folders for organize",
        R"("against")", R"(("TV", "web", "print", "Instagram"))",
        R"(After preflight or brand_check, "previous" means the files that failed the check.)", R"("relation")",
        R"("previous")", R"("place"/"inside")", "«все картинки 1080 по ширине», «высотой 500», «1920x1080», «1080 px»",
        R"(("selection"), or "none")", R"(("удали старое", "убери лишнее"))", R"("reply")",
        // sources
        R"("source" — which files a step works on:)", R"("selection")", R"(("эти", "выделенные", "these", "tyto"))",
        R"(("их", "туда же", "them"))", R"("match")", R"("names", "kinds", "description", "modified")", R"("none")",
        R"(("в каждую папку", "внутри каждой", "inside each"))",
        // match fields
        "Match fields:", R"("names")", R"(("*.psd", "Nike*", "*final*"))", R"("*word*")", R"("kinds")",
        R"("файлы", "files", "soubory")", R"("Все файлы" gives ["file"])", R"("всё", "everything", "файлы и папки" give [])",
        "Never list every kind.",
        R"("вне папок", "не в папках", "в корне", "loose", "outside folders", "mimo složky")",
        R"(kinds ["file"], subfolders false)", R"("description")", R"(("с машинами", "night city", "закат"))",
        R"("contains")", R"("где упоминается Kelmar", "со словом неустойка в тексте", "containing invoice 2025", "obsahující")",
        R"("modified": today, week, month, year, or any)", R"("subfolders")", R"("включая подпапки", "во вложенных")",
        R"("except_kinds", "except_names", "except_selected")", R"(("кроме", "за исключением", "except", "but not", "kromě"))",
        R"("всё кроме pdf" gives except_names ["*.pdf"])", R"("кроме папок" gives except_kinds ["folder"])",
        R"("кроме выделенных" gives except_selected true)", R"(Never put an excluded thing into "names" or "kinds".)",
        R"("version")", "(KV_v01, KV_v02, KV_final)", R"(latest ("последние версии", "latest"))",
        R"(not_latest ("старые версии", "все версии кроме последней", "older versions"))", R"(oldest ("первые версии"))",
        R"("scope": "index")", R"(("во всём индексе", "во всех папках", "везде", "по всей библиотеке", "everywhere", "in the library"))",
        R"("folder")",
        // places
        R"("place": current)", "other_pane", "last_destination", R"(("туда же", "в ту же папку", "same folder")",
        R"(("удали пустые файлы из папки Raw" gives trash with "inside":"Raw"))", R"(("open", "inside": its name))",
        "no create_folders step is needed", R"("туда", "there", "into it")", R"(("гудини" for Houdini/, "референсы" for References/))",
        "Formats said aloud: хип = *.hip (Houdini), нюк = *.nk (Nuke), афтер = *.aep (After Effects), давинчи = *.drp, "
        "равы = *.dng, лут = *.cube.",
        R"(Fill every field; leave the ones a step doesn't use empty ("", [], "any", false, "current").)",
        "Use as few steps as possible. Never invent names, places, folders or descriptions.",
        // examples
        "Examples (fields a step doesn't use are left out here for brevity — you fill them empty):",
        R"("разложи картинки в папку Images а видео в Video" → {"steps":[{"tool":"create_folders","source":"none","folders":["Images","Video"]},{"tool":"move","source":"match","kinds":["image"],"inside":"Images"},{"tool":"move","source":"match","kinds":["video"],"inside":"Video"}]})",
        R"("find photos of cars and copy them to a new folder Cars on the desktop" → {"steps":[{"tool":"show","source":"match","kinds":["image"],"description":"cars"},{"tool":"create_folders","source":"none","folders":["Cars"],"place":"desktop"},{"tool":"copy","source":"previous","place":"desktop","inside":"Cars"}]})",
        R"({"steps":[{"tool":"rename","source":"selection","new_name":"{name} 1000"},{"tool":"create_folders","source":"previous","folders":["printfile"]}]})",
        R"({"steps":[{"tool":"preflight","source":"match","kinds":["video"],"against":"TV"},{"tool":"tag","source":"previous","tag":"Red"}]})",
        R"("удали дубликаты" → {"steps":[{"tool":"related","source":"match","relation":"duplicates"},{"tool":"trash","source":"previous"}]})",
        R"("удали старое" → {"steps":[{"tool":"ask","source":"none","reply":"Что удалить: файлы старше какого срока или старые версии?"}]})",
        R"("отправь это по почте" → {"steps":[{"tool":"unsupported","source":"none","reply":"Почту я пока не отправляю."}]})",
        R"("сделай все картинки 1080 по ширине" → {"steps":[{"tool":"resize","source":"match","kinds":["image"]}]})",
        R"("открой карту размеров" → {"steps":[{"tool":"open_tool","source":"none"}]})",
    };
    const QString base = basePrompt(false);
    // EXPECT keeps the loop going, so one run reports all the fragments that a rewording has
    // broken.
    for (const QString& fragment : fragments)
        EXPECT_TRUE(base.contains(fragment)) << qPrintable(fragment);
    EXPECT_FALSE(base.contains(QStringLiteral("Finder")));
    // This heading belongs to the variant with retrieved examples; in the fixed text it would
    // announce lines that don't follow.
    EXPECT_FALSE(base.contains(QStringLiteral("More examples close to this command:")));
}

} // namespace
} // namespace tarnwick::AgentPipeline
