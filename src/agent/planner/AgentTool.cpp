#include "agent/planner/AgentTool.h"

namespace tarnwick::Agent {

bool Tool::needsSource() const
{
    switch (value_) {
    case createFolders:
    case open:
    case compare:
    case downloadVideo:
    case ask:
        return false;
    default:
        return true;
    }
}

bool Tool::readsContents() const
{
    switch (value_) {
    case copy: case preflight: case brandCheck: case extract: case upscale:
    case convert: case compress: case archive: case share: case checksum:
    case diskImage: case activateFont: case storyboard: case splitVideo:
    case bestParts: case resize: case deactivateFont: case openTool:
        return true;
    default:
        return false;
    }
}

bool Tool::changesOriginals() const
{
    return value_ == move || value_ == rename || value_ == trash || value_ == organize;
}

bool Tool::isCheck() const
{
    return value_ == preflight || value_ == brandCheck;
}

} // namespace tarnwick::Agent
