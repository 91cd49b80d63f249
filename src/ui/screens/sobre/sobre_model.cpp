/*
 * Backs the about screen: it prepares the Pix payment payload once, copies the payload or the key
 * to the clipboard, and opens pages through the host. Both copy actions go through copy(), which
 * records what was copied and starts a timer that withdraws the confirmation.
 */
#include "sobre_model.h"

#include "services/pix_payload.h"
#include "ui/shell/host_links.h"

#include <QClipboard>
#include <QGuiApplication>
#include <tonikey/buildconfig.h>

namespace tonikey::ui {

SobreModel::SobreModel(QObject *parent) : SobreModel(&SobreModel::writeSystemClipboard, parent) {}

// The clipboard writer is passed in, so the copy logic can run with another one; the public
// default uses the system clipboard.
SobreModel::SobreModel(ClipboardWrite write, QObject *parent)
    : QObject(parent), write_(std::move(write)) {
    // A build whose key cannot fit the code shows no code rather than a wrong one.
    payload_ = services::buildPixPayload(QString::fromUtf8(build::pixKey),
                                         QString::fromUtf8(build::pixMerchantName),
                                         QString::fromUtf8(build::pixMerchantCity))
                   .value_or(QString());
    copiedTimer_.setSingleShot(true);
    copiedTimer_.setInterval(copiedMs);
    connect(&copiedTimer_, &QTimer::timeout, this, [this] {
        copied_ = Copied::Nothing;
        emit copiedChanged();
    });
}

QString SobreModel::pixKey() const {
    return QString::fromUtf8(build::pixKey);
}

QString SobreModel::siteName() const {
    return QString::fromUtf8(build::productSiteName);
}

bool SobreModel::writeSystemClipboard(const QString &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    // setText() returns nothing, so reading the text back is how success is determined.
    return clipboard->text() == text;
}

void SobreModel::copy(const QString &text, Copied item) {
    // Empty text, such as a payload that couldn't be built, or a failed write leaves the earlier
    // confirmation and its timer untouched.
    if (text.isEmpty() || !write_(text))
        return;
    copied_ = item;
    // A new copy restarts the moment, so the earlier item's confirmation never comes back.
    copiedTimer_.start();
    emit copiedChanged();
}

void SobreModel::copyPayload() {
    copy(payload_, Copied::Payload);
}

void SobreModel::copyKey() {
    copy(pixKey(), Copied::Key);
}

void SobreModel::openStudyGuide() {
    HostLinks::open(QString::fromUtf8(build::studyGuideUrl));
}

void SobreModel::openProductPage() {
    HostLinks::open(QString::fromUtf8(build::productPage));
}

void SobreModel::openDownloadPage() {
    HostLinks::open(QString::fromUtf8(build::downloadPage));
}

} // namespace tonikey::ui
