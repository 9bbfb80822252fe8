/*
 * Prepares the program folder and its scratch folder, and clears scratch files; the readme is
 * copied from the compiled "docs" resource only when no copy exists yet.
 */
#include "app/program_files.h"

#include <QFile>
#include <filesystem>

#include "platform/paths.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this wrapper outside it.
static void InitDocsResources() {
    Q_INIT_RESOURCE(docs);
}

namespace orvane {

void PrepareProgramFolder() {
    CreateProgramFolder();
    std::error_code error;
    std::filesystem::create_directories(ScratchFolder(), error);
    std::string readme = ProgramFolder() + "readme.txt";
    // An existing readme, possibly edited, is never overwritten.
    if (std::filesystem::exists(readme, error)) return;
    InitDocsResources();
    QFile::copy(":/docs/readme.txt", QString::fromStdString(readme));
    // Resources are read-only; the copy is the user's to change.
    QFile::setPermissions(QString::fromStdString(readme), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ReadGroup | QFile::ReadOther);
}

void EmptyScratchFolder() {
    std::error_code error;
    // With the error_code form a missing folder yields no entries; only regular files are removed,
    // subfolders stay.
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), error)) {
        std::error_code removeError;
        if (entry.is_regular_file(removeError)) std::filesystem::remove(entry.path(), removeError);
    }
}

}  // namespace orvane
