// The selection of the Project Structure panel's design-file rows and the
// panel's keys.
#include <algorithm>

#include "documents/DocumentManager.hpp"
#include "documents/ProjectTree.hpp"

int indexOfRow(const std::vector<std::string>& rows, const std::string& path) {
    const auto it = std::find(rows.begin(), rows.end(), path);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

void selectProjectTreeRow(ProjectTreeState& state, const std::string& path, bool ctrl, bool shift) {
    const std::vector<std::string>& order = state.rowsLastFrame.empty() ? state.rowsThisFrame : state.rowsLastFrame;
    if (shift && !state.anchor.empty()) {
        const int a = indexOfRow(order, state.anchor);
        const int b = indexOfRow(order, path);
        if (a >= 0 && b >= 0) {
            if (!ctrl) state.selection.clear();
            for (int i = std::min(a, b); i <= std::max(a, b); ++i) state.selection.insert(order[i]);
            state.cursor = path;
            return;
        }
    }
    if (ctrl) {
        if (!state.selection.erase(path)) state.selection.insert(path);
    } else {
        state.selection.clear();
        state.selection.insert(path);
    }
    state.anchor = path;
    state.cursor = path;
}

void handleProjectTreeKeys(ProjectTreeState& state, const ProjectTreeKeys& keys, DocumentManager& documents) {
    if (!keys.focused || keys.typing) return;
    const std::vector<std::string>& rows = state.rowsThisFrame;
    if (rows.empty()) return;

    if (keys.selectAll) {
        for (const std::string& row : rows) state.selection.insert(row);
        if (state.anchor.empty()) state.anchor = rows.front();
        state.cursor = rows.back();
    }
    if (keys.escape) {
        state.selection.clear();
        state.anchor.clear();
        state.cursor.clear();
    }
    if (keys.up || keys.down || keys.home || keys.end) {
        const int last = static_cast<int>(rows.size()) - 1;
        int current = indexOfRow(rows, state.cursor);
        if (current < 0) {
            for (const std::string& selected : state.selection) {
                current = indexOfRow(rows, selected);
                if (current >= 0) break;
            }
        }
        if (current < 0) current = keys.up ? last + 1 : -1;
        int target;
        if (keys.home)
            target = 0;
        else if (keys.end)
            target = last;
        else if (keys.down)
            target = current + 1;
        else
            target = current - 1;
        target = std::clamp(target, 0, last);
        const std::string row = rows[static_cast<std::size_t>(target)];
        selectProjectTreeRow(state, row, keys.ctrl, keys.shift);
        state.scrollRequest = row;
    }
    if (keys.enter && !state.cursor.empty()) documents.queueOpen(state.cursor);
    if (keys.del && !state.selection.empty()) requestDeleteFiles(state, std::string());
}
