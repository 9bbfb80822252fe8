#pragma once

#include <QAction>
#include <string>
#include <vector>

#include "app/commands/command_menu.h"

namespace orvane::apptest {

// A menu's items by index, one line each: "6 &Save As... (off)", "2 File Mode [x]",
// "9 &Find... Ctrl+F"; "-" for a separator or an unused index.
inline std::vector<std::string> MenuLines(const CommandMenu& menu, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        QAction* item = menu.Item(i);
        std::string line = std::to_string(i) + " ";
        if (item == nullptr) {
            lines.push_back(line + "-");
            continue;
        }
        line += item->text().toStdString();
        if (!item->shortcut().isEmpty()) line += " " + item->shortcut().toString().toStdString();
        if (item->isChecked()) line += " [x]";
        if (!item->isEnabled()) line += " (off)";
        lines.push_back(line);
    }
    return lines;
}

using Lines = std::vector<std::string>;

}  // namespace orvane::apptest
