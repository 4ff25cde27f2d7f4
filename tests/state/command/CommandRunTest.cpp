#include "CommandSessionFixture.h"

#include "agent/run/AgentReport.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class CommandRunTest : public test::CommandSessionTest {};

TEST_F(CommandRunTest, Explore)
{
    temp.file(u"Work/a.pdf"_s, "%PDF-1.4 a");
    temp.file(u"Work/b.pdf"_s, "%PDF-1.4 b");
    temp.file(u"Work/c.png"_s, "png");
    show(*state().left().activeTab(), u"Work"_s);
    answerPlans({R"({"steps":[{"tool":"move","kinds":["pdf"],"inside":"Archive"}]})"});
    VoiceSession& asked = plan(u"move the PDFs to Archive"_s);
    qDebug() << int(asked.phase().kind) << asked.phase().text;
    for (const auto& p : asked.phase().previews)
        qDebug() << p.summary << p.targets << p.destination.value_or(QUrl()) << p.createsDestination << p.problem.value_or("-") << p.confirm.value_or("-");
    qDebug().noquote() << contextsSent();
    runShown();
    qDebug() << int(asked.phase().kind) << (asked.phase().report ? asked.phase().report->lines : QStringList());
    for (const auto& h : history()) qDebug() << h.command << h.lines << h.failed << h.ran.value_or(false);
}

} // namespace
} // namespace tarnwick
