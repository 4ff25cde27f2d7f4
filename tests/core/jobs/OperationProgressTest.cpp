/*
 * Tests the state that a running job shows to the user: its fields, change signals, cancel flag
 * and delayed visibility, and the "1 of 3" counter text. A recorder turns the signals into
 * strings, so tests can compare both their content and their order. The visibility tests shorten
 * the delay to 100 ms and run the event loop, since showing and hiding depend on timers. The
 * counter text is checked untranslated, with a small translator and with the pseudo bundle.
 */
#include "core/jobs/OperationProgress.h"

#include "platform/text/PseudoBundle.h"
#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

// Records every change signal of a progress object as "field=value".
class Changes {
public:
    // The connections have no context object and the lambdas hold this, so a recorder must stay
    // alive and in place for as long as the progress object can emit.
    explicit Changes(OperationProgress& progress)
    {
        auto record = [this](const char* field) {
            // The inner brackets matter: they join the character to the QString first. Without
            // them, field + u'=' would be pointer arithmetic on the const char*.
            return [this, field](const auto& value) { log.push_back(field + (u'=' + text(value))); };
        };
        QObject::connect(&progress, &OperationProgress::isRunningChanged, record("isRunning"));
        QObject::connect(&progress, &OperationProgress::titleChanged, record("title"));
        QObject::connect(&progress, &OperationProgress::detailChanged, record("detail"));
        QObject::connect(&progress, &OperationProgress::itemChanged, record("item"));
        QObject::connect(&progress, &OperationProgress::counterChanged, record("counter"));
        QObject::connect(&progress, &OperationProgress::fractionChanged, record("fraction"));
        QObject::connect(&progress, &OperationProgress::indefiniteChanged, record("indefinite"));
        QObject::connect(&progress, &OperationProgress::cancelledChanged, record("cancelled"));
        QObject::connect(&progress, &OperationProgress::visibleChanged, record("visible"));
    }

    // Empties the log as it returns it, so a later call sees only newer changes.
    std::vector<QString> take() { return std::exchange(log, {}); }

private:
    static QString text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString text(double value) { return QString::number(value); }
    static QString text(const QString& value) { return value; }

    std::vector<QString> log;
};

TEST(OperationProgressTest, StartResetsTheJobAndFinishKeepsItsFields)
{
    OperationProgress progress;
    EXPECT_EQ(progress.showDelay(), 700ms);
    EXPECT_FALSE(progress.endedAt().isValid());

    // Gives each field a value other than its default, because start signals only real changes and
    // a field left alone would be absent from the list below.
    progress.start("Copying");
    progress.setDetail("3 MB of 9 MB");
    progress.setItem("a.txt");
    progress.setCounter("1 of 3");
    progress.setFraction(0.25);
    progress.setIndefinite(true);
    progress.setCancelled(true);
    EXPECT_TRUE(progress.cancelFlag()->isCancelled());
    progress.finish();

    EXPECT_FALSE(progress.isRunning());
    EXPECT_TRUE(progress.endedAt().isValid());
    EXPECT_EQ(progress.item(), "a.txt");
    EXPECT_TRUE(progress.cancelled());

    const std::shared_ptr<CancelFlag> flag = progress.cancelFlag();
    Changes changes(progress);
    progress.start("Moving");

    // isRunning comes last, so whoever reacts to it already finds the new title and cleared
    // fields. No visible entry appears, as the 700 ms delay has not passed.
    EXPECT_EQ(changes.take(),
              (std::vector<QString>{"title=Moving", "detail=", "item=", "counter=", "fraction=0",
                                    "indefinite=false", "cancelled=false", "isRunning=true"}));
    EXPECT_EQ(progress.generation(), 2);
    // The flag is cleared in place and not replaced, so a pointer fetched before the start still
    // controls the new job.
    EXPECT_EQ(progress.cancelFlag(), flag);
    EXPECT_FALSE(flag->isCancelled());
}

TEST(OperationProgressTest, SignalsOnlyChangesButCopiesEveryCancelIntoTheFlag)
{
    OperationProgress progress;
    Changes changes(progress);

    progress.setDetail("x");
    progress.setDetail("x");
    progress.setFraction(0.5);
    progress.setFraction(0.5);
    progress.setCancelled(true);
    // Worker-side reset of the flag; the next assignment writes it again.
    progress.cancelFlag()->reset();
    progress.setCancelled(true);

    // Six assignments give three signals. The repeated setCancelled(true) is silent because the
    // property was already true, yet it sets the flag that had been reset.
    EXPECT_EQ(changes.take(), (std::vector<QString>{"detail=x", "fraction=0.5", "cancelled=true"}));
    EXPECT_TRUE(progress.cancelFlag()->isCancelled());
}

TEST(OperationProgressTest, AJobThatEndsBeforeTheDelayIsNeverShown)
{
    OperationProgress progress(100ms);
    Changes changes(progress);
    progress.start("Quick");
    progress.finish();
    // Three times the delay, so a timer that finish failed to stop would have fired by now.
    runEventLoop(300ms);

    EXPECT_FALSE(progress.visible());
    for (const QString& change : changes.take())
        EXPECT_FALSE(change.startsWith("visible")) << change.toStdString();
}

TEST(OperationProgressTest, ALongJobIsShownAndTheDisplayLingersForTheNextJob)
{
    OperationProgress progress(100ms);
    progress.start("Long");
    EXPECT_FALSE(progress.visible());
    ASSERT_TRUE(waitForSignal(&progress, &OperationProgress::visibleChanged));
    EXPECT_TRUE(progress.visible());
    EXPECT_TRUE(progress.isRunning());

    progress.finish();
    EXPECT_TRUE(progress.visible());

    // Straight after a shown job ended, the next job keeps the display up.
    progress.setDetail("old");
    // Attached after the first job was shown, so that job's visible=true is not in the log.
    Changes changes(progress);
    progress.start("Next");
    EXPECT_TRUE(progress.visible());
    EXPECT_EQ(progress.detail(), "");
    progress.finish();

    // Once the display has been idle a while, a new job waits for the delay again.
    runEventLoop(400ms);
    progress.start("Later");
    EXPECT_FALSE(progress.visible());
    ASSERT_TRUE(waitForSignal(&progress, &OperationProgress::visibleChanged));
    EXPECT_TRUE(progress.visible());

    std::vector<QString> visibility;
    for (const QString& change : changes.take())
        if (change.startsWith("visible"))
            visibility.push_back(change);
    // The false comes from the idle wait and the true from "Later". "Next" adds nothing, which
    // shows that the display did not flicker between the two jobs.
    EXPECT_EQ(visibility, (std::vector<QString>{"visible=false", "visible=true"}));
}

class Translation : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        // A null string tells Qt that there is no translation, so other texts fall back to their
        // source.
        return qstrcmp(sourceText, "%lld of %lld") == 0 ? QStringLiteral("%lld z %lld") : QString();
    }
    // A QTranslator without a loaded file reports itself empty, and installTranslator returns
    // false for an empty one.
    bool isEmpty() const override { return false; }
};

TEST(ProgressCounterTextTest, CountsOnlyFromTwoItemsAndIsLocalised)
{
    // Totals below 2, including zero and negative ones, give an empty text. The number 12345 is
    // expected without a thousands separator.
    const struct {
        qint64 index;
        qint64 total;
        QString text;
    } cases[] = {
        {1, 1, ""}, {0, 0, ""}, {1, -4, ""}, {1, 2, "1 of 2"}, {3, 10, "3 of 10"}, {12345, 99999, "12345 of 99999"},
    };
    for (const auto& [index, total, text] : cases)
        EXPECT_EQ(progressCounterText(index, total), text) << index << " of " << total;

    {
        Translation czech;
        QCoreApplication::installTranslator(&czech);
        EXPECT_EQ(progressCounterText(3, 10), "3 z 10");
        // Removed here so that the pseudo bundle checks below don't meet the Czech text.
        QCoreApplication::removeTranslator(&czech);
    }
    PseudoBundle pseudo;
    pseudo.install();
    EXPECT_EQ(progressCounterText(3, 10), PseudoBundle::marked("3 of 10"));
    // The empty text must stay empty and not gain the pseudo markers.
    EXPECT_EQ(progressCounterText(1, 1), "");
}

} // namespace
