/*
 * Turns a SaveFileRequest into a modal QFileDialog, and the dialog's result back into a
 * SaveFileAnswer. QtNameFilters rebuilds each filter's description around Qt's space-separated
 * patterns. Filter indexes are counted from 1 on both sides and mapped to the list's positions
 * from 0. A name with a NUL, or a chosen path of PATH_MAX bytes or more, comes back as an error
 * code without confirmation.
 */
#include "platform/qt/save_file_dialog.h"

#include <QFileDialog>
#include <climits>

namespace orvane {

namespace {

// Splits the semicolon list, drops empty pieces and joins the rest with spaces, e.g. "*.txt; *.*;"
// gives "*.txt *".
QString QtPatterns(const std::string& patterns) {
    QStringList list;
    for (const QString& pattern : QString::fromStdString(patterns).split(';')) {
        QString trimmed = pattern.trimmed();
        if (trimmed.isEmpty()) continue;
        list << (trimmed == "*.*" ? QString("*") : trimmed);
    }
    return list.join(' ');
}

// The description without the pattern list in brackets that it may end with.
QString BareDescription(const std::string& description) {
    QString text = QString::fromStdString(description).trimmed();
    if (text.endsWith(')')) {
        qsizetype open = text.lastIndexOf('(');
        // Requiring open > 0 keeps a description that is only a bracket, e.g. "(x)", whole instead
        // of emptying it; "All Files (*.*)" becomes "All Files".
        if (open > 0) text = text.left(open).trimmed();
    }
    return text;
}

}  // namespace

QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const FileFilter& filter : filters) {
        list << BareDescription(filter.description) + " (" + QtPatterns(filter.patterns) + ")";
    }
    return list;
}

SaveFileAnswer RunSaveFileDialog(QWidget* owner, const SaveFileRequest& request) {
    SaveFileAnswer answer;
    if (request.fileName.find('\0') != std::string::npos) {
        answer.errorCode = kInvalidFileNameCode;
        return answer;
    }
    // Without a title of its own the dialog says what it does.
    QString title =
        request.title.empty() ? QString("Save As") : QString::fromStdString(request.title);
    QFileDialog dialog(owner, title, QString::fromStdString(request.initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting only when the request carries kOverwritePrompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & kOverwritePrompt));
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    const QStringList filters = QtNameFilters(request.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1; an index of 0 or one past the list selects the first
        // filter.
        qsizetype index = request.filterIndex - 1;
        dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    dialog.selectFile(QString::fromStdString(request.fileName));
    // Cancel, or an accept with no file, returns the answer untouched, with no error code set.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;

    std::string path = dialog.selectedFiles().front().toStdString();
    if (path.size() >= PATH_MAX) {
        answer.errorCode = kPathTooLongCode;
        return answer;
    }
    answer.confirmed = true;
    answer.path = path;
    answer.flags = request.flags;
    // indexOf gives -1 for a filter not in the list, which makes 0 here; the request's own index
    // is then handed back.
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex == 0) answer.filterIndex = request.filterIndex;
    return answer;
}

}  // namespace orvane
