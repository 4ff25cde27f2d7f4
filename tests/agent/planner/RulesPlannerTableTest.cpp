/*
 * Measures how well rulesPlan handles a table of written commands with no model, on real files in
 * a temporary job folder. commands() reads the table, SetUp builds the folder, and outcome() takes
 * one command through planning, the scope refusal, the previews and the scope question, then
 * grades the files the previews name against the expected value. The test adds up the grades: one
 * command acting outside its meaning fails it, while declined or incomplete plans are tolerated up
 * to a tenth of the table.
 */
#include "PlanJson.h"

#include "agent/planner/RulesPlanner.h"
#include "agent/preview/PreviewFixture.h"
#include "agent/preview/ScopeQuestion.h"
#include "agent/services/ScopeRefusal.h"
#include "core/files/FinderTags.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// One line of the command table.
struct Command {
    int line = 0;
    QString text;
    // Its JSON type selects the check in outcome(): null for a command that should not be carried
    // out, an array for the exact files, a string for all files at the top of the job folder, an
    // object for new folders or a folder to open.
    QJsonValue expected;
};

QList<Command> commands()
{
    QFile file(QStringLiteral(TARNWICK_TEST_SOURCE_DIR "/planner/RulesPlannerCommands.jsonl"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the command table cannot be read";
        return {};
    }
    QList<Command> read;
    int number = 0;
    for (const QByteArray& text : file.readAll().split('\n')) {
        ++number;
        if (text.trimmed().isEmpty() || text.startsWith('#'))
            continue;
        const QJsonArray row = QJsonDocument::fromJson(text).array();
        // A bad row is reported and skipped, so the rest of the table is still read. Text that
        // does not parse arrives here as an empty array.
        if (row.size() != 2 || !row.at(0).isString()) {
            ADD_FAILURE() << "line " << number << " is no [command, expected]";
            continue;
        }
        read.append({number, row.at(0).toString(), row.at(1)});
    }
    return read;
}

// The order matters: the values index the four counters in the test. "missed" means that nothing
// outside the meaning was touched but the result is incomplete or different; "wrong" means that
// something was touched that should not have been.
enum class Outcome { right, declined, missed, wrong };

// The prepared folder: a job folder of documents, pictures, media and
// archives, two of them tagged red and one green, some older than a month
// or a year, one large video, two folders and a folder with scans in it.
class RulesPlannerTableTest : public ::tarnwick::test::PreviewFixture {
protected:
    void SetUp() override
    {
        // Names, ages, tags and sizes here are what the expected values in the table rely on;
        // adding a file at this level also changes what a command for all files must return.
        for (const char* name : {"report.pdf", "invoice-2023.pdf", "contract.docx", "letter.docx", "notes.txt",
                                 "draft-a.txt", "draft-b.txt", "todo.md", "budget.xlsx", "slides.pptx",
                                 "IMG_0001.jpg", "IMG_0002.jpg", "beach.png", "DSC_1001.jpg", "logo.psd",
                                 "clip.mp4", "promo.mov", "song.mp3", "photos.zip", "backup.tar.gz"})
            file(job(QString::fromLatin1(name)), "content");
        file(job(u"Archive/keep.txt"_s), "keep");
        folder(job(u"Old"_s));
        file(job(u"Inbox/scan1.pdf"_s), "%PDF");
        file(job(u"Inbox/scan2.pdf"_s), "%PDF");
        file(job(u"Inbox/memo.txt"_s), "memo");
        ASSERT_TRUE(setFinderTags({u"Red"_s}, temp / job(u"report.pdf"_s)));
        ASSERT_TRUE(setFinderTags({u"Red"_s}, temp / job(u"beach.png"_s)));
        ASSERT_TRUE(setFinderTags({u"Green"_s}, temp / job(u"notes.txt"_s)));
        age(u"invoice-2023.pdf"_s, 400);
        for (const QString& name : {u"letter.docx"_s, u"draft-a.txt"_s, u"draft-b.txt"_s, u"DSC_1001.jpg"_s})
            age(name, 40);
        // Extends the few bytes of the clip to 20 MiB (20,971,520 bytes) without writing them,
        // which makes it the one large file for commands that filter by size.
        ASSERT_EQ(::truncate(nativePath(temp / job(u"clip.mp4"_s)).constData(), 20 * 1024 * 1024), 0);
    }

    static QString job(const QString& name) { return u"home/Job/"_s + name; }

    // Moves both the access and the modification time back by whole days of 86,400 seconds: 40
    // days is 3,456,000 seconds. The cast to qint64 comes before the multiplication, so the
    // product cannot overflow int.
    void age(const QString& name, int days)
    {
        const qint64 seconds = QDateTime::currentSecsSinceEpoch() - qint64(days) * 86'400;
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(temp / job(name)).constData(), times, 0), 0);
    }

    // Gives the path as the table writes it: "Inbox/scan1.pdf" for a file, "Inbox" for a folder
    // whose path ends in a slash. The prefix is cut by length without being compared, so the item
    // has to lie inside the job folder.
    QString relative(const QUrl& item) const
    {
        QString path = itemPath(item);
        while (path.endsWith(u'/'))
            path.chop(1);
        return path.mid((temp / u"home/Job/"_s).size());
    }

    // Reads the top level only: folders and files inside them, such as "Inbox/scan1.pdf", are not
    // included, so a plan for all files that reaches into a subfolder is graded wrong.
    QSet<QString> everyFile() const
    {
        QSet<QString> names;
        for (const QFileInfo& info : QDir(temp / u"home/Job"_s).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            names.insert(info.fileName());
        return names;
    }

    // What the plan of one command comes to, and what it acted on.
    Outcome outcome(const Command& command, QString& acted)
    {
        const Parsed parsed = rulesPlan(command.text);
        const Plan* plan = std::get_if<Plan>(&parsed);
        if (const auto* declined = std::get_if<Unsupported>(&parsed))
            acted = u"declined: "_s + declined->sentence.left(40);
        if (const auto* question = std::get_if<Question>(&parsed))
            acted = u"asks: "_s + question->text.left(40);
        // Declining or asking back is the right answer when the table expects null, and otherwise
        // counts as declined, never as wrong.
        if (!plan)
            return command.expected.isNull() ? Outcome::right : Outcome::declined;
        acted = test::planJson(*plan);
        // Needs only the plan and the command, so it comes before the previews; the scope question
        // below needs the previews to judge. Stopping at either counts like a plan that was never
        // made.
        if (scopeRefusal(*plan, command.text, context))
            return command.expected.isNull() ? Outcome::right : Outcome::declined;
        const QList<Preview> previews = previewed(plan->steps);
        if (scopeQuestion(previews, command.text, context))
            return command.expected.isNull() ? Outcome::right : Outcome::declined;
        for (const Preview& preview : previews)
            if (preview.problem)
                acted += u" ⛔ "_s + *preview.problem;
        // Keeps the plan and any preview problems, because acted is put together again below with
        // the files added.
        const QString planned = acted;

        QSet<QString> files;
        QStringList folders;
        QString opened;
        for (const Preview& preview : previews) {
            // Targets and grouped files go into one set, so a file named by both, or by several
            // steps, counts once.
            for (const QUrl& target : preview.targets)
                files.insert(relative(target));
            for (const Group& group : preview.groups)
                for (const QUrl& item : group.files)
                    files.insert(relative(item));
            for (const QUrl& made : preview.newFolders)
                folders.append(itemName(made));
            if (preview.step.tool == Tool::open && preview.destination)
                opened = relative(*preview.destination);
        }
        QStringList shown(files.begin(), files.end());
        // A QSet has no fixed order; sorting keeps the printed text the same from run to run.
        shown.sort();
        acted = planned + u" → "_s + shown.join(u", "_s)
                + (folders.isEmpty() ? QString() : u" folders "_s + folders.join(u", "_s))
                + (opened.isEmpty() ? QString() : u" opens "_s + opened);

        const QJsonValue& expected = command.expected;
        // The command should not have been planned at all. A plan that touches no file and makes
        // no folder did no harm and counts as declined, not as right.
        if (expected.isNull())
            return files.isEmpty() && folders.isEmpty() ? Outcome::declined : Outcome::wrong;
        if (expected.isObject()) {
            const QJsonObject object = expected.toObject();
            // Commands that make or open folders must leave files alone, so a single touched file
            // is wrong even if the folders fit.
            if (!files.isEmpty())
                return Outcome::wrong;
            if (object.contains(u"opens"_s))
                return opened == object.value(u"opens"_s).toString() ? Outcome::right : Outcome::missed;
            QStringList wanted;
            for (const QJsonValue& name : object.value(u"folders"_s).toArray())
                wanted.append(name.toString());
            // Both sides are lists, so the folders must also come in the order the table gives.
            return folders == wanted ? Outcome::right : Outcome::missed;
        }
        QSet<QString> wanted;
        // Whatever the string says, it stands for all top-level files. toArray() on a string is
        // empty, so the loop below then adds nothing.
        if (expected.isString())
            wanted = everyFile();
        for (const QJsonValue& name : expected.toArray())
            wanted.insert(name.toString());
        // Checked before completeness, since acting on too much is worse than on too little. If a
        // and b are wanted, a alone gets past this line and ends as missed, while a and c is wrong
        // because of c.
        if (!(files - wanted).isEmpty() || !folders.isEmpty())
            return Outcome::wrong;
        // A plan that touches no file but opens a folder did something other than what was meant,
        // so it goes on to the comparison instead of counting as declined.
        if (files.isEmpty() && opened.isEmpty())
            return Outcome::declined;
        return files == wanted ? Outcome::right : Outcome::missed;
    }
};

// The figures of the whole table: how many commands the rules plan right
// with no model, how many they decline (or plan to act on nothing), how many
// they plan on fewer files than meant, and that none acts on a file outside
// what the command meant.
TEST_F(RulesPlannerTableTest, CommandsInThreeLanguagesActOnlyOnTheFilesTheyMean)
{
    const QList<Command> table = commands();
    // Guards the share checked at the end: a table that was cut short or failed to load could
    // otherwise reach it with a handful of easy commands.
    ASSERT_GE(table.size(), 150);
    int counts[4] = {};
    QStringList wrong;
    QStringList notRight;
    for (const Command& command : table) {
        QString acted;
        const Outcome result = outcome(command, acted);
        ++counts[int(result)];
        // The last two values go into one arg() call, which fills both places in a single pass;
        // chained calls would take a "%3" typed inside a command for a placeholder.
        const QString line = u"line %1 “%2” → %3"_s.arg(command.line).arg(command.text, acted);
        if (result == Outcome::wrong)
            wrong.append(line);
        else if (result != Outcome::right)
            notRight.append(line);
    }
    const int right = counts[int(Outcome::right)];
    std::printf("rules plans of %lld commands: %d right, %d declined or empty, %d on fewer files, %d wrong\n",
                qlonglong(table.size()), right, counts[int(Outcome::declined)], counts[int(Outcome::missed)],
                counts[int(Outcome::wrong)]);
    for (const QString& line : std::as_const(notRight))
        std::printf("  not right: %s\n", qPrintable(line));
    // No share is allowed here: one command that acts outside its meaning fails the test, and all
    // such lines are listed.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    // Multiplied out to stay in whole numbers: of 150 commands 135 must be right (1350 >= 1350),
    // of 151 it takes 136.
    EXPECT_GE(right * 10, int(table.size()) * 9) << "fewer than nine in ten planned right";
}

} // namespace
} // namespace tarnwick::Agent
