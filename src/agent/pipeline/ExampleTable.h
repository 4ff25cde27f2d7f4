#pragma once

#include <QList>
#include <QString>

namespace tarnwick::AgentPipeline {

// A command and the plan that answers it, as compact JSON with only the
// fields the steps use: the form of the prompt's own examples.
struct Example {
    QString command;
    QString plan;

    friend bool operator==(const Example&, const Example&) = default;
};

// The commands the prompt's fixed examples leave out, with their plans, in
// a fixed order that also decides between equally close examples.
const QList<Example>& exampleTable();

} // namespace tarnwick::AgentPipeline
