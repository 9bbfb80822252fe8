#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPoint;

namespace orvane {

class GameError;
class PlatformServices;

// One menu and its items. Items are numbered as the menu's control array counts them: a
// separator takes a number too, and an index may be left unused. Commands run under the menu's
// error handler, which reports an error under the handler's operation name and ends the
// command.
class CommandMenu : public QObject {
    Q_OBJECT
public:
    // name: the menu's object name ("mnuFile"); errorName: the operation name of its reports.
    CommandMenu(const QString& title, const char* name, const char* errorName,
                PlatformServices& services);
    ~CommandMenu() override;

    QMenu* menu() const { return menu_.get(); }
    // The item with this index; nullptr for a separator or an unused index.
    QAction* Item(int index) const;
    // Shows the menu at a screen position, without waiting, with its default item in bold.
    void Popup(const QPoint& globalPos, int defaultItem);

protected:
    QAction* AddItem(const QString& caption, std::function<void()> command);
    QAction* AddCheckItem(const QString& caption, std::function<void()> command);
    void AddSeparator();
    void SkipIndex();
    // Runs a command; an error it raises is reported under the menu's name.
    void Run(const std::function<void()>& command);
    // Reports an error that a command met as a value under the menu's name, as Run would.
    void Report(const GameError& error);

    PlatformServices& services_;

private:
    std::unique_ptr<QMenu> menu_;
    std::vector<QAction*> items_;
    std::string errorName_;
};

}  // namespace orvane
