/*
 * Builds the reference charts and plays their signs. Each group is a list of tokens, and card()
 * turns a token into its display text, pattern and name by asking the Morse tables, with a local
 * table for punctuation names. The screen model starts on the letters, swaps the whole card list
 * when another group is chosen, and hands a card's token to the text player. The playing index
 * refers to the list now shown, so it is cleared on a change of group and when playback finishes.
 */
#include "ui/screens/referencia/referencia_model.h"

#include "audio/text_player.h"
#include "morse/morse.h"
#include "ui/keyed/keying_services.h"

namespace tonikey::ui {

namespace {

struct NamedSign {
    const char *token;
    const char *name; // UTF-8
};

// Punctuation in chart order, with the names the cards show.
constexpr NamedSign punctuation[] = {
    {".", "Ponto"},     {",", "Vírgula"},     {"?", "Interrogação"},
    {"/", "Barra"},     {"-", "Hífen"},       {"@", "Arroba"},
    {"'", "Apóstrofo"}, {":", "Dois-pontos"}, {")", "Fecha parênteses"},
    {"\"", "Aspas"},    {"!", "Exclamação"},
};
// Order of the cards in the group. Tokens in angle brackets are keys of several letters; the
// brackets are stripped for display.
constexpr const char *prosigns[] = {"=", "+", "(", "<SK>", "<AS>", "<SOS>", "<HH>"};

QString punctuationName(const QString &token) {
    for (const NamedSign &sign : punctuation) {
        if (token == QLatin1String(sign.token))
            return QString::fromUtf8(sign.name);
    }
    // An empty result means the token is not in the table, and the card then has no name.
    return {};
}

ReferenceCard card(const QString &token) {
    ReferenceCard c;
    c.token = token;
    // "<SK>" is shown as "SK"; a single character is kept as it is.
    c.shown = token.size() > 1 ? QString(token).remove(u'<').remove(u'>') : token;
    // A token without a code gives an empty pattern, not a failure.
    c.pattern = morse::patternOf(token).value_or(QString());
    // contains() also matches longer substrings, so the size test is what limits this branch to
    // single letters; the digit branch does the same.
    if (morse::letterSet.contains(token) && token.size() == 1)
        c.name = morse::phoneticName(token);
    else if (morse::digitSet.contains(token) && token.size() == 1)
        c.name = QStringLiteral("Número %1").arg(token);
    else {
        // The procedural label goes first, and the punctuation table serves the signs that have
        // none.
        c.name = morse::prosignLabel(token);
        if (c.name.isEmpty())
            c.name = punctuationName(token);
    }
    return c;
}

} // namespace

QList<ReferenceCard> referenceCards(ReferenceGroup group) {
    QList<ReferenceCard> cards;
    switch (group) {
    case ReferenceGroup::Letras:
        for (const QChar c : morse::letterSet)
            cards << card(QString(c));
        break;
    case ReferenceGroup::Numeros:
        for (const QChar c : morse::digitSet)
            cards << card(QString(c));
        break;
    case ReferenceGroup::Pontuacao:
        for (const NamedSign &sign : punctuation)
            cards << card(QString::fromLatin1(sign.token));
        break;
    case ReferenceGroup::Prosinais:
        for (const char *token : prosigns)
            cards << card(QString::fromLatin1(token));
        break;
    }
    return cards;
}

int ReferenceCardList::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(cards_.size());
}

QVariant ReferenceCardList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= cards_.size())
        return {};
    const ReferenceCard &c = cards_[index.row()];
    switch (role) {
    case Token:
        return c.token;
    case Shown:
        return c.shown;
    case Pattern:
        return c.pattern;
    case PatternText:
        return morse::displayPattern(c.pattern);
    case Name:
        return c.name;
    default:
        return {};
    }
}

QHash<int, QByteArray> ReferenceCardList::roleNames() const {
    return {{Token, "token"},
            {Shown, "shown"},
            {Pattern, "pattern"},
            {PatternText, "patternText"},
            {Name, "name"}};
}

void ReferenceCardList::reset(QList<ReferenceCard> cards) {
    // The reset signals must enclose the assignment, so that views drop their old indexes before
    // the cards change.
    beginResetModel();
    cards_ = std::move(cards);
    endResetModel();
}

ReferenciaModel::ReferenciaModel(QObject *parent)
    : ReferenciaModel(KeyingServices::provided(), parent) {}

ReferenciaModel::ReferenciaModel(KeyingServices *services, QObject *parent)
    : QObject(parent), services_(services) {
    // Without services or an audio client player_ stays null: the charts still work and play()
    // does nothing.
    if (services_) {
        if (auto *client = services_->audio()) {
            player_ = std::make_unique<audio::TextPlayer>(*client, services_->listeningSpeeds());
            // The end of playback, reported by the player, is what clears the mark on the card.
            connect(player_.get(), &audio::TextPlayer::finished, this,
                    [this] { setPlayingIndex(-1); });
        }
    }
    cards_.reset(referenceCards(ReferenceGroup::Letras));
}

// Defined here because the header just forward-declares TextPlayer, and unique_ptr needs the
// complete type to delete it.
ReferenciaModel::~ReferenciaModel() = default;

QStringList ReferenciaModel::groupLabels() const {
    // Labels are matched to groups by position, so their order must be that of the Group enum.
    return {QStringLiteral("Letras"), QStringLiteral("Números"), QStringLiteral("Pontuação"),
            QStringLiteral("Prosinais")};
}

void ReferenciaModel::selectGroup(int group) {
    // The number comes from QML as a plain int, so its range is tested before the cast. Choosing
    // the current group again changes nothing.
    if (group < Letras || group > Prosinais || Group(group) == group_)
        return;
    group_ = Group(group);
    setPlayingIndex(-1);
    // The cast works by value, so Group and ReferenceGroup must list the same groups in the same
    // order.
    cards_.reset(referenceCards(static_cast<ReferenceGroup>(group)));
    emit groupChanged();
}

void ReferenciaModel::play(int index) {
    if (index < 0 || index >= cards_.cards().size() || !player_)
        return;
    // A new play replaces the one sounding; its end no longer concerns the new mark.
    player_->play(cards_.cards()[index].token);
    setPlayingIndex(index);
}

void ReferenciaModel::setPlayingIndex(int index) {
    if (index == playingIndex_)
        return;
    playingIndex_ = index;
    emit playingIndexChanged();
}

} // namespace tonikey::ui
