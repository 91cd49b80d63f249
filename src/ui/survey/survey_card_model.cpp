#include "survey_card_model.h"

#include "ui/shell/online_session.h"

namespace tonikey::ui {

SurveyCardModel::SurveyCardModel(QObject *parent)
    : SurveyCardModel(OnlineSession::current().services(), parent) {}

SurveyCardModel::SurveyCardModel(services::OnlineServices &online, QObject *parent)
    : QObject(parent), online_(online), lastName_(online.settings().value().name) {
    thanks_.setSingleShot(true);
    thanks_.setInterval(thanksMs);
    connect(&thanks_, &QTimer::timeout, this,
            [this] { online_.survey().answer(score_, comment_); });
    connect(&online_.survey(), &services::Survey::openChanged, this, [this] {
        // Every opening starts from an empty question.
        if (online_.survey().isOpen())
            reset();
        emit openChanged();
    });
    settingsSubscription_ = online_.settings().subscribe([this] {
        const QString name = online_.settings().value().name;
        if (name != lastName_) {
            lastName_ = name;
            emit greetingChanged();
        }
    });
}

SurveyCardModel::~SurveyCardModel() {
    // Closed while the thanks are showing (the window quits): the answer is not lost with them.
    if (thanks_.isActive())
        online_.survey().answer(score_, comment_);
}

bool SurveyCardModel::open() const {
    return online_.survey().isOpen();
}

SurveyCardModel::Category SurveyCardModel::categoryOf(int score) const {
    if (score < 0 || score > 10)
        return Category::None;
    switch (services::categoryOf(score)) {
    case services::ScoreCategory::Detractor:
        return Category::Detractor;
    case services::ScoreCategory::Passive:
        return Category::Passive;
    case services::ScoreCategory::Promoter:
        break;
    }
    return Category::Promoter;
}

QString SurveyCardModel::prompt() const {
    switch (category()) {
    case Category::None:
        break;
    case Category::Detractor:
        return QStringLiteral("O que mais atrapalhou? Conte e eu corrijo.");
    case Category::Passive:
        return QStringLiteral("O que faltou para ser nota 10?");
    case Category::Promoter:
        return QStringLiteral("Que bom! O que você mais gostou?");
    }
    return {};
}

void SurveyCardModel::setComment(const QString &comment) {
    const QString limited = comment.left(services::surveyCommentLimit);
    if (limited == comment_)
        return;
    comment_ = limited;
    emit commentChanged();
}

QString SurveyCardModel::greeting() const {
    const QString name = online_.settings().value().name;
    if (name.isEmpty())
        return {};
    return QStringLiteral(", ") + name.section(u' ', 0, 0);
}

QString SurveyCardModel::title() const {
    return QStringLiteral(
               "De 0 a 10, quanto você recomendaria o Tonikey a um colega radioamador%1?")
        .arg(greeting());
}

QString SurveyCardModel::thanksHeading() const {
    return QStringLiteral("Obrigado%1!").arg(greeting());
}

void SurveyCardModel::choose(int score) {
    if (score < 0 || score > 10 || stage_ != Stage::Question || score == score_)
        return;
    score_ = score;
    emit scoreChanged();
}

void SurveyCardModel::send() {
    if (!canSend())
        return;
    stage_ = Stage::Thanks;
    emit stageChanged();
    emit scoreChanged(); // canSend
    thanks_.start();
}

void SurveyCardModel::decline() {
    if (stage_ == Stage::Thanks)
        return; // the answer is on its way
    online_.survey().decline();
}

void SurveyCardModel::reset() {
    thanks_.stop();
    const bool wasThanks = stage_ != Stage::Question;
    stage_ = Stage::Question;
    score_ = -1;
    comment_.clear();
    if (wasThanks)
        emit stageChanged();
    emit scoreChanged();
    emit commentChanged();
}

} // namespace tonikey::ui
