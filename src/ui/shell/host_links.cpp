#include "ui/shell/host_links.h"

namespace tonikey::ui {

namespace {
HostLinks::Opener &opener() {
    static HostLinks::Opener current;
    return current;
}
} // namespace

void HostLinks::provide(Opener o) {
    opener() = std::move(o);
}

void HostLinks::open(const QString &url) {
    if (opener())
        (void)opener()(url);
}

} // namespace tonikey::ui
