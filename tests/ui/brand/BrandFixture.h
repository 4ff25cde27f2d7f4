#pragma once

#include "agent/backends/VoiceCommand.h"
#include "checks/brand/BrandStore.h"
#include "core/panes/ToolTab.h"
#include "llm/clients/OllamaClient.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "support/FakeModelServer.h"
#include "support/PdfPages.h"
#include "support/ScriptedPrompter.h"
#include "ui/PaneFixture.h"
#include "ui/brand/BrandGuardianSheet.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabView.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

using namespace Qt::StringLiterals;

inline const QString kLegal = u"© Acme Ltd"_s;

// The brand guardian over a real application state: small PDFs written by
// Qt in the temporary folder "l", the real brand store of the temporary
// home, and a fake local model server holding the vision model, which the
// settings point the client at.
class BrandFixture : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        defaults.set(QString::fromLatin1(OllamaClient::kBaseKey), server->base().toString());
        defaults.set(QString::fromLatin1(VoiceCommand::kModelKey), u"qwen3-vl:8b"_s);
        temp.folder(u"l"_s);
    }

    BrandStore store() { return BrandStore(BrandStore::brandsFolder(), defaults); }

    // A guide that asks for the legal line, saved as the current one.
    BrandGuide savedGuide()
    {
        BrandGuide guide(u"ACME"_s, u"Acme"_s);
        guide.legalText = {kLegal};
        store().save(guide);
        return *store().current();
    }

    // A one-page PDF in "l" with the lines.
    QUrl pdf(const QString& name, const QStringList& lines = {kLegal})
    {
        writePdf(temp / (u"l/"_s + name), {PdfPage{lines}});
        return url(u"l/"_s + name);
    }

    BrandGuardianState::Host host(QList<QUrl> layouts = {})
    {
        BrandGuardianState::Host made;
        made.layouts = [this, layouts] { return layouts.isEmpty() ? selection : layouts; };
        made.chooseFiles = [this](FileOps::FilesQuestion question) { return prompter.ask(std::move(question)); };
        made.askChoice = [this](FileOps::ChoiceQuestion question) { return prompter.ask(std::move(question)); };
        return made;
    }

    std::unique_ptr<BrandGuardianState> makeState()
    {
        return std::make_unique<BrandGuardianState>(host(), defaults, store());
    }

    // The window's sheet over the left pane's folder "l" with the names
    // selected.
    BrandGuardianSheet& openSheet(const QStringList& selected, const std::function<void(BrandGuardianSheet&)>& before = {})
    {
        list(PaneSide::left, u"l"_s, selected);
        sheet = new BrandGuardianSheet(state(), nullptr);
        if (before)
            before(*sheet);
        window.layout()->addWidget(sheet);
        showWindow(1000, 760);
        return *sheet;
    }

    BrandGuardianSheet& openTab(const QList<QUrl>& sources)
    {
        list(PaneSide::left, u"l"_s);
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::brandGuardian, sources, PaneSide::left));
        TabModel& tab = *state().pane(PaneSide::left).activeTab();
        tool = tab.toolTab().get();
        host_ = new ToolTabView(state(), tab);
        window.layout()->addWidget(host_);
        showWindow(1100, 800);
        sheet = host_->findChild<BrandGuardianSheet*>();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }

    // Until the run under way is over.
    static bool ranOut(const BrandGuardianState& state)
    {
        return spinUntil([&state] { return !state.running(); });
    }

    // Server first: the state's requests end before it goes.
    std::unique_ptr<FakeModelServer> server = std::make_unique<FakeModelServer>();
    ScriptedPrompter prompter;
    QList<QUrl> selection;
    BrandGuardianSheet* sheet = nullptr;
    ToolTab* tool = nullptr;
    ToolTabView* host_ = nullptr;
    int dismissed = 0;
};

} // namespace tarnwick::test
