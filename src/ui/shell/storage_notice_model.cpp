#include "ui/shell/storage_notice_model.h"

#include "state/persistent_storage.h"
#include "ui/shell/app_session.h"

#include <QDir>
#include <QFileInfo>

namespace tonikey::ui {

using state::PersistentStorage;
using state::StorageFault;

StorageNoticeModel::StorageNoticeModel(QObject *parent)
    : StorageNoticeModel(AppSession::current().storage(), parent) {}

StorageNoticeModel::StorageNoticeModel(PersistentStorage *storage, QObject *parent)
    : QObject(parent), storage_(storage) {
    if (storage_)
        connect(storage_, &PersistentStorage::statusChanged, this, &StorageNoticeModel::changed);
}

StorageNoticeModel::Problem StorageNoticeModel::problem() const {
    if (!storage_)
        return Problem::None;
    switch (storage_->fault()) {
    case StorageFault::None:
        return Problem::None;
    case StorageFault::NoPermission:
        return Problem::NoPermission;
    case StorageFault::DiskFull:
        return Problem::DiskFull;
    case StorageFault::InUse:
        return Problem::InUse;
    case StorageFault::Damaged:
        return Problem::Damaged;
    case StorageFault::NotAFile:
        return Problem::NotAFile;
    case StorageFault::Other:
        break;
    }
    return Problem::Other;
}

bool StorageNoticeModel::recordsShown() const {
    return storage_ && storage_->access() != PersistentStorage::Access::None;
}

QString StorageNoticeModel::title() const {
    return QStringLiteral("Suas alterações não estão sendo guardadas");
}

QString StorageNoticeModel::reason() const {
    QString why;
    switch (problem()) {
    case Problem::None:
        return {};
    case Problem::NoPermission:
        why = QStringLiteral("Sem permissão para gravar na pasta de dados.");
        break;
    case Problem::DiskFull:
        why = QStringLiteral("O disco está cheio.");
        break;
    case Problem::InUse:
        why = QStringLiteral("Os dados estão em uso por outra janela ou programa.");
        break;
    case Problem::Damaged:
        why = QStringLiteral("O arquivo de dados está danificado.");
        break;
    case Problem::NotAFile:
        why = QStringLiteral("No lugar do arquivo de dados há outra coisa, como uma pasta.");
        break;
    case Problem::Other:
        why = QStringLiteral("O arquivo de dados não pôde ser aberto.");
        break;
    }
    if (!recordsShown())
        why += QStringLiteral(" Seu progresso salvo não pôde ser lido.");
    return why;
}

QString StorageNoticeModel::folder() const {
    if (!storage_)
        return {};
    return QDir::toNativeSeparators(QFileInfo(storage_->path()).absolutePath());
}

QString StorageNoticeModel::retryLabel() const {
    return QStringLiteral("Tentar de novo");
}

void StorageNoticeModel::retry() {
    if (storage_)
        storage_->retry();
}

} // namespace tonikey::ui
