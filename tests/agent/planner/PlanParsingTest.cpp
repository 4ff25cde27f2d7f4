#include "agent/planner/PlanParsing.h"

#include "agent/services/EmptyTrashRefusal.h"
#include "agent/services/IntentPolicy.h"

#include "PlanJson.h"

#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

// Recorded model answers live beside the test, one file each.
QString recordedAnswer(const QString& name)
{
    QFile file(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/planner/answers/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

Plan plan(const QByteArray& json)
{
    QStringList errors;
    Plan result = test::planFromJson(QJsonDocument::fromJson(json).object(), errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    return result;
}

std::string describe(const std::optional<Parsed>& parsed)
{
    if (!parsed)
        return "nothing";
    if (const Plan* result = std::get_if<Plan>(&*parsed))
        return "plan " + test::planJson(*result).toStdString();
    if (const Unsupported* result = std::get_if<Unsupported>(&*parsed))
        return "unsupported \"" + result->sentence.toStdString() + "\"";
    return "question \"" + std::get<Question>(*parsed).text.toStdString() + "\"";
}

QString twelveSelections()
{
    QStringList steps;
    for (int number = 1; number <= 12; ++number)
        steps.append(QStringLiteral(R"({"tool":"select","source":"match","names":["%1.psd"]})").arg(number));
    return QStringLiteral(R"({"steps":[%1]})").arg(steps.join(u','));
}

const QString kRussianCleanup =
    QStringLiteral("Что считать лишним: дубликаты, старые версии, пустые файлы — или разложить по папкам по типам?");
const QString kCzechCleanup =
    QStringLiteral("Co je navíc: duplikáty, starší verze, prázdné soubory — nebo roztřídit do složek podle typu?");
const QString kEnglishCleanup = QStringLiteral(
    "What counts as unneeded: duplicates, older versions, empty files — or should I sort them into folders by type?");

struct Case {
    const char* name;
    const char* answer;  // a file of answers/
    QString command;
    std::optional<Parsed> expected;
};

TEST(PlanParsingTest, AnswersReadIntoPlansRefusalsAndQuestions)
{
    const QString mail = QStringLiteral("Почту я пока не отправляю.");
    const QString emptyTrash = QStringLiteral("очисти корзину");
    const QList<Case> cases{
        {"the model's refusal with no command", "unsupported-mail.json", {}, Unsupported{mail}},
        {"the model's refusal with a Russian command", "unsupported-mail.json", QStringLiteral("отправь это по почте"),
         Unsupported{mail}},
        {"the model's refusal with an English command", "unsupported-mail.json",
         QStringLiteral("mail this to Anna"), Unsupported{mail}},
        {"no steps and no command", "empty-steps.json", {}, Unsupported{QStringLiteral("I can't do that yet.")}},
        {"no steps and a Russian command", "empty-steps.json", QStringLiteral("спой мне песню"),
         Unsupported{QStringLiteral("Этого я пока не умею.")}},
        {"no steps and an English command", "empty-steps.json", QStringLiteral("sing me a song"),
         Unsupported{QStringLiteral("I can't do that yet.")}},
        {"an ask of none is no question and the walk stops at it", "ask-none.json", {},
         plan(R"({"steps":[{"tool":"select","kinds":["psd"]}]})")},
        {"an ask of a dash is no question", "ask-dash.json", {},
         plan(R"({"steps":[{"tool":"select","kinds":["psd"]}]})")},
        {"an ask with a question wins over the steps, trimmed", "ask-question.json", {},
         Question{QStringLiteral("Что удалить: файлы старше какого срока или старые версии?")}},
        {"thirteen steps keep the first twelve", "thirteen-steps.json", {},
         plan(twelveSelections().toUtf8())},
        {"folder names given as names", "folders-from-names.json", {},
         plan(R"({"steps":[{"tool":"create_folders","source":"none","folders":["Raw"]}]})")},
        {"a rename to a placeholder is dropped", "rename-none.json", {},
         plan(R"({"steps":[{"tool":"select","source":"selection"}]})")},
        {"sources corrected by tool", "sources.json", {},
         plan(R"({"steps":[{"tool":"open_tool","source":"match"},{"tool":"open","source":"none","inside":"Raw"}]})")},
        {"kind names are case-sensitive", "kinds-case.json", {},
         plan(R"({"steps":[{"tool":"show","kinds":["image"]}]})")},
        {"a plan that trashes, read without a command", "trash-archives.json", {},
         plan(R"({"steps":[{"tool":"trash","kinds":["archive"]}]})")},
        {"emptying the Trash is refused over a valid plan", "trash-archives.json", emptyTrash,
         Unsupported{emptyTrashRefusal(emptyTrash)}},
        {"emptying the Trash is refused over the model's question", "ask-question.json", emptyTrash,
         Unsupported{emptyTrashRefusal(emptyTrash)}},
        {"a junk word asks what junk is", "trash-archives.json", QStringLiteral("удали лишнее"),
         Question{kRussianCleanup}},
        {"a junk word asks in Czech", "trash-archives.json", QStringLiteral("smaž nepotřebné soubory"),
         Question{kCzechCleanup}},
        {"a junk word asks in English", "trash-archives.json", QStringLiteral("delete the junk"),
         Question{kEnglishCleanup}},
        {"an empty tag as the only step", "empty-tag.json", {}, Unsupported{QStringLiteral("I can't do that yet.")}},
        {"a placeholder tag goes, the rest stays", "placeholder-tag.json", {},
         plan(R"({"steps":[{"tool":"select","source":"selection"}]})")},
        {"a plan inside code fences is not read", "fenced.txt", {}, std::nullopt},
        {"a plan inside code fences is not read with a command", "fenced.txt", QStringLiteral("выдели все psd"),
         std::nullopt},
        {"an answer that is an array is not read", "array.json", {}, std::nullopt},
        {"copy_link never reads and the answer's own reply is the sentence", "copy-link-reply.json", {},
         Unsupported{QStringLiteral("Ссылки я делаю только по вашим словам.")}},
    };
    for (const Case& entry : cases) {
        const std::optional<Parsed> parsed = parsePlan(recordedAnswer(QString::fromLatin1(entry.answer)), entry.command);
        EXPECT_EQ(parsed, entry.expected) << entry.name << ": got " << describe(parsed) << ", wanted "
                                          << describe(entry.expected);
    }
}

// The cleanup question only stands in for a plan when the command leaves
// open what the junk is; these commands say it, or hold no junk word outside
// a quoted name, so no cleanup question comes back.
TEST(PlanParsingTest, CommandsThatSayWhatGoesAskNoCleanupQuestion)
{
    const QStringList commands{
        QStringLiteral("удали старое"),
        QStringLiteral("удали папку «Лишнее»"),
        QStringLiteral("удали лишние дубли"),
        QStringLiteral("удали лишние пустые файлы"),
        QStringLiteral("delete unneeded older versions"),
        QStringLiteral("разложи лишнее по типам"),
    };
    const QString answer = recordedAnswer(QStringLiteral("trash-archives.json"));
    for (const QString& command : commands) {
        const std::optional<Parsed> parsed = parsePlan(answer, command);
        ASSERT_TRUE(parsed) << command.toStdString();
        for (const QString& cleanup : {kRussianCleanup, kCzechCleanup, kEnglishCleanup})
            EXPECT_NE(*parsed, Parsed(Question{cleanup})) << command.toStdString();
    }
    // The same answer with no junk word outside the quotes still asks when
    // the junk word stands outside them.
    EXPECT_EQ(parsePlan(answer, QStringLiteral("удали лишнее из папки «Фото»")), Parsed(Question{kRussianCleanup}));
}

// A delete word that may mean "move" turns a trash plan into the policy's
// question; the same plan without a command is the model's plan.
TEST(PlanParsingTest, AnAmbiguousDeleteWordAsksBeforeTrashing)
{
    const QString command = QStringLiteral("убери все архивы");
    const IntentPolicy::Verdict verdict = IntentPolicy::verdict(command);
    ASSERT_EQ(verdict.kind, IntentPolicy::Verdict::Kind::ambiguous) << verdict.evidence.toStdString();
    const QString answer = recordedAnswer(QStringLiteral("trash-archives.json"));
    EXPECT_EQ(parsePlan(answer, command),
              Parsed(Question{IntentPolicy::confirmationQuestion(verdict.evidence, command)}));
}

// Fields the model fills with the wrong JSON type or a placeholder read as
// absent; camel-case keys are no aliases.
TEST(PlanParsingTest, StepFieldsReadOnlyTheirExactKeysAndTypes)
{
    struct FieldCase {
        const char* step;
        const char* expected; // a plan of that one step; null when it gives none
    };
    const QList<FieldCase> cases{
        {R"({"tool":"copy_link","source":"selection"})", nullptr},
        {R"({"tool":"Select","source":"match"})", nullptr},
        {R"({"source":"match"})", nullptr},
        {R"({"tool":"rename","source":"selection","newName":"Nike"})", nullptr},
        {R"({"tool":"create_folders","source":"none","folders":["none","-"]})", nullptr},
        {R"({"tool":"select","source":"Selection","subfolders":1,"except_selected":"true"})",
         R"({"tool":"select","source":"match"})"},
        {R"({"tool":"show","names":["  *.psd\t"," ","a\nb"],"except_names":[" None ","*.pdf"],"modified":"week"})",
         R"({"tool":"show","names":["*.psd","a\nb"],"except_names":["*.pdf"],"modified":"week"})"},
        {R"({"tool":"move","inside":" Out/put ","place":"Desktop","version":"latest","scope":"Index"})",
         R"({"tool":"move","inside":"Out-put","version":"latest"})"},
        {R"({"tool":"organize","by":"none","relation":"duplicates","against":"n/a","tag":"NULL"})",
         R"({"tool":"organize","relation":"duplicates"})"},
        {R"({"tool":"create_folders","source":"selection","folders":["Raw","raw","Edit"],"names":["Other"]})",
         R"({"tool":"create_folders","source":"selection","folders":["Raw","Edit"],"names":["Other"]})"},
        {R"({"tool":"move","inside":"Raw\u0000-x"})", R"({"tool":"move","inside":"Raw-x"})"},
        {R"({"tool":"create_folders","folders":["Raw\u0000-x","\u0000","Edit\u0007s"]})",
         R"({"tool":"create_folders","folders":["Raw-x","Edits"]})"},
        {R"({"tool":"download_video","source":"match","place":"downloads","contains":" invoice "})",
         R"({"tool":"download_video","source":"none","place":"downloads","contains":"invoice"})"},
    };
    for (const FieldCase& entry : cases) {
        const std::optional<Step> step = parseStep(QJsonDocument::fromJson(entry.step).object());
        if (!entry.expected) {
            EXPECT_FALSE(step) << entry.step;
            continue;
        }
        ASSERT_TRUE(step) << entry.step;
        const QString wanted = QStringLiteral(R"({"steps":[%1]})").arg(QString::fromUtf8(entry.expected));
        EXPECT_EQ(Plan({*step}, QString()), plan(wanted.toUtf8())) << entry.step;
    }
}

} // namespace
} // namespace tarnwick::Agent
