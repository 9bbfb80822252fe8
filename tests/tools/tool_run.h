/*
 * Starts the built orvane-tool as a child process with a subcommand and its arguments, waits for
 * it, and returns its exit status and both output streams for tests to compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <string>
#include <vector>

namespace orvane::tooltest {

// The result of one run; when the tool is missing, the value returned is default-constructed, so
// exitCode stays -1 and both streams are empty.
struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the orvane-tool that the build made with the command and its arguments.
inline ToolRun RunTool(const std::string& command, const std::vector<std::string>& args) {
    const QString tool = ORVANE_TOOL;
    if (!QFileInfo(tool).isExecutable()) {
        ADD_FAILURE() << "orvane-tool not built at " << tool.toStdString();
        return {};
    }
    QProcess process;
    QStringList list{QString::fromStdString(command)};
    for (const std::string& a : args) list << QString::fromStdString(a);
    process.start(tool, list);
    // A timeout is only recorded as a test failure; the streams are still read and returned.
    if (!process.waitForFinished(60000)) ADD_FAILURE() << "orvane-tool did not finish";
    // A crash gives -1, because QProcess's exit code only has meaning after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

}  // namespace orvane::tooltest
