/*
 * Keeps the find dialog's state and runs searches through FindSearch, making the widget only when
 * it must be shown and refreshing it after each change.
 */
#include "app/find/find_dialog_logic.h"

#include "app/find/find_search.h"

namespace orvane {

void FindDialogLogic::Show() {
    if (FindDialogView* view = View()) view->ShowAndActivate();
}

void FindDialogLogic::FindAgain() {
    // Searches let pending events run, so menu commands can arrive while one is under way; this
    // one is ignored then.
    if (search_.running()) return;
    if (options_.word.empty()) {
        Show();
        return;
    }
    Search();
}

void FindDialogLogic::SetWord(std::string word) {
    options_.word = std::move(word);
    Refresh();
}

void FindDialogLogic::FindNextPressed() {
    if (!findNextEnabled() || search_.running()) return;
    Search();
}

void FindDialogLogic::CancelPressed() {
    if (search_.running()) {
        search_.Stop();
        return;
    }
    if (view_ != nullptr) view_->Hide();
}

void FindDialogLogic::Search() {
    searching_ = true;
    Refresh();
    // Returns only when the walk ends; meanwhile "Cancel" reaches CancelPressed and stops it.
    search_.FindNode(options_);
    searching_ = false;
    Refresh();
}

FindDialogView* FindDialogLogic::View() {
    if (view_ == nullptr && viewFactory_) {
        view_ = viewFactory_();
        if (view_ != nullptr) view_->Refresh();
    }
    return view_;
}

void FindDialogLogic::Refresh() {
    if (view_ != nullptr) view_->Refresh();
}

}  // namespace orvane
