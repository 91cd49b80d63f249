#include "audio/text_player.h"
#include "support/keying_rig.h"
#include "ui/screens/referencia/referencia_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tonikey::ui {
namespace {

TEST(ReferenceChartsTest, GroupsHoldEverySignWithItsName) {
    struct Count {
        ReferenceGroup group;
        int cards;
        const char *first;
        const char *last;
    };
    const Count counts[] = {{ReferenceGroup::Letras, 26, "A", "Z"},
                            {ReferenceGroup::Numeros, 10, "0", "9"},
                            {ReferenceGroup::Pontuacao, 11, ".", "!"},
                            {ReferenceGroup::Prosinais, 7, "=", "<HH>"}};
    QMap<QString, ReferenceCard> all;
    for (const Count &c : counts) {
        const QList<ReferenceCard> cards = referenceCards(c.group);
        ASSERT_EQ(cards.size(), c.cards);
        EXPECT_EQ(cards.first().token, QLatin1String(c.first));
        EXPECT_EQ(cards.last().token, QLatin1String(c.last));
        for (const ReferenceCard &card : cards) {
            EXPECT_FALSE(card.pattern.isEmpty()) << card.token.toStdString();
            EXPECT_FALSE(card.name.isEmpty()) << card.token.toStdString();
            all.insert(card.token, card);
        }
    }
    EXPECT_EQ(all.size(), 54) << "every sign of the code table, once";

    struct Name {
        const char *token, *shown, *pattern, *name;
    };
    const Name names[] = {
        {"A", "A", ".-", "Alfa"},
        {"X", "X", "-..-", "X-ray"},
        {"7", "7", "--...", "Número 7"},
        {"@", "@", ".--.-.", "Arroba"},
        {")", ")", "-.--.-", "Fecha parênteses"},
        {"(", "(", "-.--.", "KN (só a estação chamada)"},
        {"=", "=", "-...-", "BT (separador)"},
        {"<HH>", "HH", "........", "Erro (8 pontos)"},
        {"<SOS>", "SOS", "...---...", "SOS"},
    };
    for (const Name &n : names) {
        const ReferenceCard card = all.value(QString::fromUtf8(n.token));
        EXPECT_EQ(card.shown, QString::fromUtf8(n.shown)) << n.token;
        EXPECT_EQ(card.pattern, QString::fromUtf8(n.pattern)) << n.token;
        EXPECT_EQ(card.name, QString::fromUtf8(n.name)) << n.token;
    }
}

TEST(ReferenceChartsTest, ACardIsMarkedWhileItsSignPlays) {
    test::Rig rig(true);
    ReferenciaModel model(rig.services.get(), nullptr);
    model.selectGroup(ReferenciaModel::Prosinais);
    ASSERT_EQ(model.cards()->rowCount(), 7);
    ASSERT_NE(model.player(), nullptr);
    QSignalSpy ended(model.player(), &audio::TextPlayer::finished);
    model.play(6);
    EXPECT_EQ(model.playingIndex(), 6);
    model.play(0); // replaces it: the mark moves, and the first play's end does not clear it
    EXPECT_EQ(model.playingIndex(), 0);
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(model.playingIndex(), -1);

    model.play(99);
    EXPECT_EQ(model.playingIndex(), -1);
    model.play(2);
    model.selectGroup(ReferenciaModel::Letras);
    EXPECT_EQ(model.playingIndex(), -1) << "the cards were rebuilt";
    EXPECT_EQ(model.cards()->rowCount(), 26);
}

} // namespace
} // namespace tonikey::ui
