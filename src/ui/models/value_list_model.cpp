/*
 * Exposes a list of gadgets to QML by reading their properties through the meta-object. The
 * constructor fixes the role numbers, data() maps a role back to its property, and replace() swaps
 * the contents with the narrowest notifications it can.
 */
#include "ui/models/value_list_model.h"

#include <QMetaProperty>

namespace tonikey::ui {

ValueListModel::ValueListModel(const QMetaObject &rowType, QObject *parent)
    : QAbstractListModel(parent), type_(rowType) {
    for (int i = 0; i < type_.propertyCount(); ++i)
        roles_.insert(Qt::UserRole + i, type_.property(i).name());
    // The whole-row role follows the last property: a gadget with two properties gets UserRole and
    // UserRole + 1 for them and UserRole + 2 for the row.
    roles_.insert(Qt::UserRole + type_.propertyCount(), QByteArrayLiteral("row"));
}

int ValueListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ValueListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const int property = role - Qt::UserRole;
    if (property == type_.propertyCount())
        return rows_.at(index.row());
    if (property < 0 || property > type_.propertyCount())
        return {};
    return type_.property(property).readOnGadget(rows_.at(index.row()).constData());
}

QVariant ValueListModel::get(int index) const {
    return index >= 0 && index < rows_.size() ? rows_.at(index) : QVariant();
}

void ValueListModel::replace(const QList<QVariant> &rows) {
    const qsizetype old = rows_.size();
    if (rows.size() >= old) {
        for (qsizetype i = 0; i < old; ++i) {
            // Compares through the gadget's own operator==; a row type without one would be
            // reported as changed every time.
            if (rows_[i] == rows[i])
                continue;
            rows_[i] = rows[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
        if (rows.size() > old) {
            // The range is inclusive: growing from 3 rows to 5 announces rows 3 to 4.
            beginInsertRows({}, int(old), int(rows.size() - 1));
            rows_.append(rows.mid(old));
            endInsertRows();
            emit countChanged();
        }
        return;
    }
    beginResetModel();
    rows_ = rows;
    endResetModel();
    emit countChanged();
}

} // namespace tonikey::ui
