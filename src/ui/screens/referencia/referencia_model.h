#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tonikey::audio {
class TextPlayer;
}

namespace tonikey::ui {

class KeyingServices;

// One card of the reference charts.
struct ReferenceCard {
    QString token;   // a key of the code table: "A", "(", "<SK>"
    QString shown;   // without angle brackets
    QString pattern; // "." and "-"
    QString name;    // phonetic word, "Número 7", procedural label or punctuation name

    bool operator==(const ReferenceCard &) const = default;
};

// The four groups of the charts, in the order of their buttons.
enum class ReferenceGroup { Letras, Numeros, Pontuacao, Prosinais };
QList<ReferenceCard> referenceCards(ReferenceGroup group);

class ReferenceCardList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ReferenciaModel")

public:
    enum Role { Token = Qt::UserRole + 1, Shown, Pattern, PatternText, Name };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ReferenceCard> &cards() const { return cards_; }
    void reset(QList<ReferenceCard> cards);

private:
    QList<ReferenceCard> cards_;
};

// The reference charts: every sign of the code on cards, by group; a card plays its sign at the
// listening speeds. Nothing is stored.
class ReferenciaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Group group READ group NOTIFY groupChanged)
    Q_PROPERTY(QStringList groupLabels READ groupLabels CONSTANT)
    Q_PROPERTY(tonikey::ui::ReferenceCardList *cards READ cards CONSTANT)
    Q_PROPERTY(int playingIndex READ playingIndex NOTIFY playingIndexChanged)

public:
    enum Group { Letras, Numeros, Pontuacao, Prosinais };
    Q_ENUM(Group)

    explicit ReferenciaModel(QObject *parent = nullptr);
    ReferenciaModel(KeyingServices *services, QObject *parent);
    ~ReferenciaModel() override;

    Group group() const { return group_; }
    QStringList groupLabels() const;
    ReferenceCardList *cards() { return &cards_; }
    // The card whose sign is playing; -1 when none.
    int playingIndex() const { return playingIndex_; }

    Q_INVOKABLE void selectGroup(int group);
    Q_INVOKABLE void play(int index);

    audio::TextPlayer *player() const { return player_.get(); }

signals:
    void groupChanged();
    void playingIndexChanged();

private:
    void setPlayingIndex(int index);

    QPointer<KeyingServices> services_;
    std::unique_ptr<audio::TextPlayer> player_;
    ReferenceCardList cards_;
    Group group_ = Letras;
    int playingIndex_ = -1;
};

} // namespace tonikey::ui
