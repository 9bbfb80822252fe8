#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvane {

// The desktop ends a program with a signal (SIGTERM at logout, SIGHUP when its terminal goes,
// SIGINT from Ctrl+C): such a signal becomes received() on the window's thread, so that the
// window can close as "E&xit" closes it and keep its settings. One at a time in a process; the
// handlers that were set before come back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace orvane
