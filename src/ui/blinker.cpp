#include "ui/blinker.h"

#include <algorithm>

namespace tonikey::ui {

Blinker::Blinker(QObject *parent) : QObject(parent) {
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &Blinker::toggle);
}

void Blinker::setRunning(bool running) {
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
    restart();
}

void Blinker::setInterval(int ms) {
    ms = std::max(ms, 50);
    if (ms == timer_.interval())
        return;
    timer_.setInterval(ms);
    emit intervalChanged();
}

void Blinker::setBlinks(int blinks) {
    blinks = std::max(blinks, 0);
    if (blinks == blinks_)
        return;
    blinks_ = blinks;
    emit blinksChanged();
}

void Blinker::restart() {
    dark_ = 0;
    setLit(true);
    if (running_)
        timer_.start();
    else
        timer_.stop();
}

void Blinker::toggle() {
    if (lit_) {
        setLit(false);
        ++dark_;
        return;
    }
    setLit(true);
    if (blinks_ > 0 && dark_ >= blinks_)
        timer_.stop();
}

void Blinker::setLit(bool lit) {
    if (lit == lit_)
        return;
    lit_ = lit;
    emit litChanged();
}

} // namespace tonikey::ui
