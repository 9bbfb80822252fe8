/*
 * Wraps an owned QMenu and records its items in items_ by index. Separators and skipped numbers
 * hold nullptr slots, so the indices match the subclasses' enum constants. Every item's command
 * runs through Run, which catches any exception and reports it under errorName_.
 */
#include "app/commands/command_menu.h"

#include <QMenu>

#include "platform/error_report.h"

namespace orvane {

CommandMenu::CommandMenu(const QString& title, const char* name, const char* errorName,
                         PlatformServices& services)
    : services_(services), menu_(std::make_unique<QMenu>(title)), errorName_(errorName) {
    menu_->setObjectName(name);
}

CommandMenu::~CommandMenu() = default;

QAction* CommandMenu::Item(int index) const {
    // An index out of range gives nullptr, so Popup with such a default item clears the menu's
    // default action.
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void CommandMenu::Popup(const QPoint& globalPos, int defaultItem) {
    menu_->setDefaultAction(Item(defaultItem));
    menu_->popup(globalPos);
}

QAction* CommandMenu::AddItem(const QString& caption, std::function<void()> command) {
    QAction* item = menu_->addAction(caption);
    // The number is items_.size() before the push, so the third slot of "mnuFile" is named
    // "mnuFileMnu2".
    item->setObjectName(menu_->objectName() + "Mnu" + QString::number(items_.size()));
    connect(item, &QAction::triggered, this,
            [this, command = std::move(command)] { Run(command); });
    items_.push_back(item);
    return item;
}

QAction* CommandMenu::AddCheckItem(const QString& caption, std::function<void()> command) {
    QAction* item = AddItem(caption, std::move(command));
    item->setCheckable(true);
    return item;
}

void CommandMenu::AddSeparator() {
    menu_->addSeparator();
    items_.push_back(nullptr);
}

void CommandMenu::SkipIndex() {
    items_.push_back(nullptr);
}

void CommandMenu::Report(const GameError& error) {
    ReportError(services_, errorName_, error);
}

void CommandMenu::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (...) {
        ReportError(services_, errorName_);
    }
}

}  // namespace orvane
