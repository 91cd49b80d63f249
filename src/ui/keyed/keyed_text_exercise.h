#pragma once

#include "ui/keyed/live_decoder.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class KeyingServices;

// Grades what the learner keys against a target text, character by character. The word spaces of
// the target are not keyed. A completed attempt locks the exercise for a short pause that shows
// the outcome (900 ms when right, 1500 ms when not); then the attempt is reported through
// result() and a fresh one begins. What is keyed during the pause is lost.
class KeyedTextExercise : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyedTextExerciseModel)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY stateChanged)
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
    Q_PROPERTY(QStringList sent READ sent NOTIFY stateChanged)
    Q_PROPERTY(QStringList expected READ expected NOTIFY textChanged)
    Q_PROPERTY(QString pending READ pending NOTIFY pendingChanged)

public:
    static constexpr int okPauseMs = 900;
    static constexpr int badPauseMs = 1500;

    // QML-made exercises use the provided services.
    explicit KeyedTextExercise(QObject *parent = nullptr);
    KeyedTextExercise(KeyingServices *services, QObject *parent);

    QString text() const { return text_; }
    void setText(const QString &text);

    // One map per token of the target: {separator: true} for a word space, else {ch, pattern,
    // state ("current", "faint", "ok" or "wrong"), sent (what was sent, shown under a wrong cell)}.
    QVariantList cells() const;
    QString status() const { return status_; }
    bool locked() const { return locked_; }
    const QStringList &sent() const { return sent_; }
    const QStringList &expected() const { return targets_; }
    QString pending() const { return decoder_->pending(); }

    // The Backspace key anywhere in the window: drops the last sent character.
    Q_INVOKABLE void backspace();

    LiveDecoder &decoder() { return *decoder_; }
    QTimer &lockTimer() { return lockTimer_; }

signals:
    void textChanged();
    void stateChanged();
    void pendingChanged();
    void result(bool ok, const QStringList &sent, const QStringList &expected);

private:
    void onEntry(const audio::DecodedEntry &entry);
    void dropLast();
    void finishPause();

    QString text_;
    QStringList tokens_;  // the target's tokens, word separators included
    QStringList targets_; // what is to be keyed
    QStringList sent_;
    QString status_; // "", "ok" or "bad"
    bool locked_ = false;
    bool lastOk_ = false;
    QTimer lockTimer_;
    LiveDecoder *decoder_;
};

} // namespace tonikey::ui
