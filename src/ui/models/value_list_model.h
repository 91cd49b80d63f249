#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// A list of Q_GADGET rows for QML, one role per property of the gadget and the role `row` for the
// whole gadget (for a delegate that hands the row on as one typed value). Replacing the rows keeps
// the rows that did not change: equal lengths report only the changed rows, a longer list inserts
// the new rows at the end, anything else resets.
class ValueListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come from a view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    ValueListModel(const QMetaObject &rowType, QObject *parent = nullptr);

    template <typename Row> static ValueListModel *of(QObject *parent) {
        return new ValueListModel(Row::staticMetaObject, parent);
    }

    template <typename Row> void setRows(const QList<Row> &rows) {
        QList<QVariant> values;
        values.reserve(rows.size());
        for (const Row &row : rows)
            values.append(QVariant::fromValue(row));
        replace(values);
    }
    template <typename Row> Row row(int index) const {
        return rows_.at(index).template value<Row>();
    }

    int count() const { return int(rows_.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return roles_; }
    // The whole row as its gadget, for views that want it as one value.
    Q_INVOKABLE QVariant get(int index) const;

signals:
    void countChanged();

private:
    void replace(const QList<QVariant> &rows);

    const QMetaObject &type_;
    QHash<int, QByteArray> roles_;
    QList<QVariant> rows_;
};

} // namespace tonikey::ui
