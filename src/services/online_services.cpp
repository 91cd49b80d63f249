#include "services/online_services.h"

namespace tonikey::services {

OnlineServices::OnlineServices(Records r, QString baseUrl, bool allowed, QObject *parent)
    : QObject(parent), settings_(r.settings), sessionArea_(r.sessionArea),
      client_(std::move(baseUrl), allowed), installation_(r.storage),
      usage_(client_, installation_, r.settings),
      ranking_(client_, installation_, r.settings, r.progress, r.exam, r.storage),
      survey_(client_, installation_, r.settings, r.storage) {}

void OnlineServices::start() {
    if (started_)
        return;
    started_ = true;
    usage_.start();
    survey_.start();
    ranking_.start();
}

void OnlineServices::stop() {
    usage_.stop();
    survey_.stop();
    ranking_.stop();
}

void OnlineServices::setVisible(bool visible) {
    usage_.setVisible(visible);
    ranking_.setVisible(visible);
}

} // namespace tonikey::services
