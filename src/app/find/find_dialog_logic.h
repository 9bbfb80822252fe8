#pragma once

#include <functional>
#include <string>

#include "find/find_options.h"

namespace orvane {

class FindSearch;

// What the find dialog's logic asks of its widget.
class FindDialogView {
public:
    virtual ~FindDialogView() = default;
    virtual void ShowAndActivate() = 0;
    virtual void Hide() = 0;
    // The controls take the logic's state: texts, checks, enabled flags.
    virtual void Refresh() = 0;
};

// The find dialog without its widget: the word and options, the rules between its controls,
// and its two buttons; also the commands that reach it from the menu ("&Find..." and
// "Find &Again"). Hiding the dialog keeps its word and options.
class FindDialogLogic {
public:
    explicit FindDialogLogic(FindSearch& search) : search_(search) {}

    // The widget is made the first time the dialog is shown.
    void SetViewFactory(std::function<FindDialogView*()> factory) {
        viewFactory_ = std::move(factory);
    }

    // "&Find...": shows the dialog (it is not modal).
    void Show();
    // "Find &Again": searches for the dialog's word with its options without showing it, or
    // shows it when the word is empty. Does nothing while a search runs.
    void FindAgain();

    // Dialog events. The word is in the game's code page.
    void SetWord(std::string word);
    void SetMatchCase(bool on) { options_.matchCase = on; }
    void SetSearchTags(bool on) { options_.searchTags = on; }
    void SetDirection(FindDirection direction) { options_.direction = direction; }
    void FindNextPressed();
    // Stops a running search; otherwise hides the dialog.
    void CancelPressed();

    const FindOptions& options() const { return options_; }
    bool searching() const { return searching_; }
    // While a search runs only "Cancel" stays enabled.
    bool controlsEnabled() const { return !searching_; }
    bool findNextEnabled() const { return !searching_ && !options_.word.empty(); }

private:
    void Search();
    FindDialogView* View();
    void Refresh();

    FindSearch& search_;
    std::function<FindDialogView*()> viewFactory_;
    FindDialogView* view_ = nullptr;
    FindOptions options_;
    bool searching_ = false;
};

}  // namespace orvane
