#!/usr/bin/env bash
# Runs scripts/check-layers on small made-up source trees: a clean one passes,
# a core file that includes a view or a higher core folder fails and is named,
# and so does a feature that includes one after it in the feature order.
set -euo pipefail
check="$(dirname "$0")/../../scripts/check-layers"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

write() { mkdir -p "$(dirname "$tree/$1")"; printf '%s\n' "$2" > "$tree/$1"; }
write platform/files/FileSystem.h '#pragma once'
write core/files/FileItem.h '#include "platform/files/FileSystem.h"'
write core/panes/TabModel.h '#include "core/files/FileItem.h"'
write ui/alerts/Alert.h '#include "core/panes/TabModel.h"'
write app/Main.cpp '#include "ui/alerts/Alert.h"'
"$check" "$tree" || { echo "FAIL: a clean tree was refused"; exit 1; }

# expect_refused FILE LINE [WHY]: FILE with LINE added is refused and named,
# with WHY in the reason when it is given.
expect_refused() {
    local file=$1 line=$2 why=${3:-}
    local saved; saved=$(cat "$tree/$file")
    printf '%s\n' "$line" >> "$tree/$file"
    if output=$("$check" "$tree"); then
        echo "FAIL: $file with $line passed"; exit 1
    fi
    grep -qF "$file: may not include" <<< "$output" || { echo "FAIL: $file was not named: $output"; exit 1; }
    grep -qF "$why" <<< "$output" || { echo "FAIL: $file was not refused for \"$why\": $output"; exit 1; }
    printf '%s\n' "$saved" > "$tree/$file"
}
expect_refused core/files/FileItem.h '#include "ui/alerts/Alert.h"'
expect_refused core/files/FileItem.h '#include "core/panes/TabModel.h"'
expect_refused platform/files/FileSystem.h '#include "core/files/FileItem.h"'
write agent/planner/Planner.h '#include "core/files/FileItem.h"'
expect_refused agent/planner/Planner.h '#include "ui/alerts/Alert.h"'
# The application state stands above the features: it may include them,
# views may include it, and nothing below it may.
write state/AppState.h '#include "agent/planner/Planner.h"'
write ui/panes/PaneView.h '#include "state/AppState.h"'
"$check" "$tree" || { echo "FAIL: the state including a feature, or a view including the state, was refused"; exit 1; }
expect_refused agent/planner/Planner.h '#include "state/AppState.h"'
expect_refused core/panes/TabModel.h '#include "state/AppState.h"'
expect_refused platform/files/FileSystem.h '#include "state/AppState.h"'
expect_refused state/AppState.h '#include "ui/panes/PaneView.h"'
# Views live under ui/ only: a views folder inside a feature is part of the
# feature's engine and may include neither the state nor the widget kit.
write media/views/Player.h '#include "core/files/FileItem.h"'
"$check" "$tree" || { echo "FAIL: a feature's own file including core was refused"; exit 1; }
expect_refused media/views/Player.h '#include "state/AppState.h"'
expect_refused media/views/Player.h '#include "ui/alerts/Alert.h"'
# The features stand in one order: each includes those before it, never one
# after it.
write files/text/TextFile.h '#include "core/files/FileItem.h"'
write llm/clients/ModelClient.h '#include "files/text/TextFile.h"'
write media/documents/DocumentReader.h '#include "llm/clients/ModelClient.h"'
write search/vlm/Describer.h '#include "media/documents/DocumentReader.h"'
printf '%s\n' '#include "search/vlm/Describer.h"' '#include "llm/clients/ModelClient.h"' >> "$tree/agent/planner/Planner.h"
"$check" "$tree" || { echo "FAIL: a feature including features before it was refused"; exit 1; }
expect_refused media/documents/DocumentReader.h '#include "search/vlm/Describer.h"' "search stands after media in the feature order"
expect_refused media/documents/DocumentReader.h '#include "agent/planner/Planner.h"' "agent stands after media in the feature order"
expect_refused files/text/TextFile.h '#include "llm/clients/ModelClient.h"' "llm stands after files in the feature order"
expect_refused llm/clients/ModelClient.h '#include "media/documents/DocumentReader.h"'
echo "check-layers: every case held"
