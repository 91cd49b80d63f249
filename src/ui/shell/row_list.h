#pragma once

#include <QAbstractListModel>
#include <QList>

namespace tonikey::ui {

// A list model over rows of one record type: rows keep their place and only changed rows are
// announced, so a redraw after a change touches what changed.
template <typename Row> class RowList : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    const QList<Row> &rows() const { return rows_; }
    void update(const QList<Row> &rows) {
        if (rows.size() != rows_.size()) {
            beginResetModel();
            rows_ = rows;
            endResetModel();
            return;
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i] == rows_[i])
                continue;
            rows_[i] = rows[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }

protected:
    const Row *rowAt(const QModelIndex &index) const {
        return index.isValid() && index.row() < rows_.size() ? &rows_[index.row()] : nullptr;
    }

private:
    QList<Row> rows_;
};

} // namespace tonikey::ui
