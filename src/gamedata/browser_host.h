#pragma once

namespace orvane {

// What the tree logic asks of the window that shows it. The main window implements it; the
// command-line tool and the tests use quiet stand-ins.
class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    // The busy state: window disabled, hourglass, "Loading..." and the progress bar. Calls come
    // in pairs from BusyScope and may nest; the state lasts until the outermost pair ends.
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
    // The top of the tree has been built anew from the root archive.
    virtual void GameOpened() = 0;
};

// The busy state for as long as the scope lives: it ends on every way out of a long operation,
// an exception included. Every long operation opens one; nested scopes keep the state.
class BusyScope {
public:
    explicit BusyScope(BrowserHost& host, bool busy = true) : host_(busy ? &host : nullptr) {
        if (host_ != nullptr) host_->Wait(true);
    }
    ~BusyScope() { End(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Ends the state before the scope does (before the program closes, say).
    void End() {
        if (host_ == nullptr) return;
        host_->Wait(false);
        host_ = nullptr;
    }

private:
    BrowserHost* host_;
};

// A host with no window: nothing to show, script or file mode as asked.
class QuietHost : public BrowserHost {
public:
    explicit QuietHost(bool fileMode = true) : fileMode_(fileMode) {}
    void Wait(bool busy) override { depth_ += busy ? 1 : (depth_ > 0 ? -1 : 0); }
    void SetProgress(double) override {}
    bool FileModeChecked() const override { return fileMode_; }
    void SetTreeVisible(bool visible) override { treeVisible_ = visible; }
    void ReleasePanes() override {}
    void CloseProgram() override { closed_ = true; }
    void GameOpened() override {}

    bool busy() const { return depth_ > 0; }
    bool treeVisible() const { return treeVisible_; }
    bool closed() const { return closed_; }
    void SetFileMode(bool fileMode) { fileMode_ = fileMode; }

private:
    bool fileMode_;
    int depth_ = 0;
    bool treeVisible_ = true;
    bool closed_ = false;
};

}  // namespace orvane
