#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "app/save/save_all_dialog.h"

namespace orvane::apptest {

// A window that an earlier test closed has asked the application to quit, and from then on
// every modal dialog returns at once; running the application's loop briefly clears that.
inline void ClearPendingQuit() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// Clicks a button of the Save All Files dialog ("bSave" or "bCancel") once it shows.
inline void AnswerSaveAllDialog(const char* button) {
    ClearPendingQuit();
    QTimer::singleShot(0, [button] {
        auto* dialog = qobject_cast<SaveAllDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(button)->click();
    });
}

}  // namespace orvane::apptest
