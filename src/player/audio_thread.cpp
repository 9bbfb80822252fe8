#include "player/audio_thread.h"

#include <QCoreApplication>

namespace orvane {

AudioThread::~AudioThread() {
    if (home_ == nullptr) return;
    Run([this] {
        // Tasks still waiting name objects deleted here. Each object is deleted from a copy of
        // the list, as a deleted object leaves its parent's list.
        QCoreApplication::removePostedEvents(home_);
        const QObjectList children = home_->children();
        qDeleteAll(children);
    });
    thread_.quit();
    thread_.wait();
    delete home_;  // the thread has ended: nothing can be using it
}

void AudioThread::Start() {
    thread_.setObjectName(QStringLiteral("audio"));
    home_ = new QObject;
    home_->moveToThread(&thread_);
    thread_.start();
}

void AudioThread::Run(const std::function<void()>& task) {
    if (home_ == nullptr) Start();
    QMetaObject::invokeMethod(home_, task, Qt::BlockingQueuedConnection);
}

void AudioThread::Post(std::function<void()> task) {
    if (home_ == nullptr) Start();
    QMetaObject::invokeMethod(home_, std::move(task), Qt::QueuedConnection);
}

}  // namespace orvane
