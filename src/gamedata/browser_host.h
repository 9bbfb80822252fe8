#pragma once

namespace orvane {

// What the tree logic asks of the window that shows it. The main window implements it; the
// command-line tool and the tests use quiet stand-ins.
class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    // The busy state: window disabled, hourglass, "Loading..." and the progress bar.
    virtual void Wait(bool busy) = 0;
    // Progress of the running load, 0 to 100; shown at once (no event loop turn during loads).
    virtual void SetProgress(double percent) = 0;
    // Whether "File Mode" is checked (file mode) rather than "Script Mode".
    virtual bool FileModeChecked() const = 0;
    virtual void SetTreeVisible(bool visible) = 0;
    // Empties the sound player's file and hides the active pane, before the tree is rebuilt.
    virtual void ReleasePanes() = 0;
    // The window's unload handling: the program ends.
    virtual void CloseProgram() = 0;
};

// A host with no window: nothing to show, script or file mode as asked.
class QuietHost : public BrowserHost {
public:
    explicit QuietHost(bool fileMode = true) : fileMode_(fileMode) {}
    void Wait(bool busy) override { busy_ = busy; }
    void SetProgress(double) override {}
    bool FileModeChecked() const override { return fileMode_; }
    void SetTreeVisible(bool visible) override { treeVisible_ = visible; }
    void ReleasePanes() override {}
    void CloseProgram() override { closed_ = true; }

    bool busy() const { return busy_; }
    bool treeVisible() const { return treeVisible_; }
    bool closed() const { return closed_; }
    void SetFileMode(bool fileMode) { fileMode_ = fileMode; }

private:
    bool fileMode_;
    bool busy_ = false;
    bool treeVisible_ = true;
    bool closed_ = false;
};

}  // namespace orvane
