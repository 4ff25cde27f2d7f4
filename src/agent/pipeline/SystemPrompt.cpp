#include "agent/pipeline/SystemPrompt.h"

#include "agent/pipeline/ExampleRetrieval.h"

#include <QFile>
#include <QStringList>

namespace tarnwick::AgentPipeline {

namespace {

constexpr qsizetype kPromptExamples = 6;

// The model reads the prompt; the user never sees it, so it stays as
// written in every locale.
const QString& fixedText()
{
    static const QString text = [] {
        QFile file(QStringLiteral(":/agent/PlannerPrompt.txt"));
        // The resource is compiled into the program; failing to open it
        // is a build fault, not a run-time condition.
        const bool opened = file.open(QIODevice::ReadOnly);
        Q_ASSERT(opened);
        Q_UNUSED(opened);
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}

QString exampleLine(const Example& example)
{
    return u'"' + example.command + u'"' + QStringLiteral(" → ") + example.plan;
}

} // namespace

QString basePrompt(bool withExamples)
{
    if (!withExamples)
        return fixedText();
    return fixedText() + QStringLiteral("\nMore examples close to this command:\n");
}

QString systemPrompt(const QString& command)
{
    const QList<Example> close = examples(command, kPromptExamples);
    if (close.isEmpty())
        return basePrompt(false);
    QStringList lines;
    for (const Example& example : close)
        lines.append(exampleLine(example));
    return basePrompt(true) + lines.join(u'\n') + u'\n';
}

} // namespace tarnwick::AgentPipeline
