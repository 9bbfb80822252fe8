#include "extract/entry_files.h"

#include <QSaveFile>

#include "base/game_error.h"

namespace orvane {

namespace {

GameError CannotWrite(const std::string& path, const QString& reason) {
    return GameError(kPathFileAccessError, "Cannot write " + path + ": " + reason.toStdString());
}

}  // namespace

void WriteOutputFile(const std::string& path, std::string_view bytes) {
    // Written beside the target and renamed over it once complete: a full disk or a folder that
    // refuses the file leaves no half-written file under the target's name.
    QSaveFile out(QString::fromStdString(path));
    if (!out.open(QIODevice::WriteOnly)) throw CannotWrite(path, out.errorString());
    if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        const QString reason = out.errorString();
        out.cancelWriting();
        throw CannotWrite(path, reason);
    }
    if (!out.commit()) throw CannotWrite(path, out.errorString());
}

}  // namespace orvane
