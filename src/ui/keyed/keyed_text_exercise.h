#pragma once

#include "ui/keyed/live_decoder.h"
#include "ui/models/value_list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class KeyingServices;

// The grade of a target cell, by name for the views: KeyedCellState.Current and so on. Current:
// the next to key; Faint: later; Ok and Wrong: keyed.
namespace KeyedCellState {
Q_NAMESPACE
QML_ELEMENT
enum class State { Faint, Current, Ok, Wrong };
Q_ENUM_NS(State)
} // namespace KeyedCellState

// One cell of the target: a character with its pattern and grade, or the blank of a word space.
struct KeyedCell {
    Q_GADGET
    QML_VALUE_TYPE(keyedCell)
    Q_PROPERTY(bool separator MEMBER separator)
    Q_PROPERTY(QString ch MEMBER ch)
    Q_PROPERTY(QString pattern MEMBER pattern)
    // A KeyedCellState value, as an int for the same reason as NavEntry's kind.
    Q_PROPERTY(int state READ stateValue)
    Q_PROPERTY(QString sent MEMBER sent)

public:
    using State = KeyedCellState::State;
    bool separator = false;
    QString ch; // without angle brackets
    QString pattern;
    State state = State::Faint;
    QString sent; // what was sent, shown under a wrong cell ("?" for the error sign)
    int stateValue() const { return int(state); }
    bool operator==(const KeyedCell &) const = default;
};

// Grades what the learner keys against a target text, character by character. The word spaces of
// the target are not keyed. A completed attempt locks the exercise for a short pause that shows
// the outcome (900 ms when right, 1500 ms when not); then the attempt is reported through
// result() and a fresh one begins. What is keyed during the pause is lost.
class KeyedTextExercise : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyedTextExerciseModel)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(tonikey::ui::ValueListModel *cells READ cells CONSTANT)
    Q_PROPERTY(tonikey::ui::KeyedTextExercise::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
    Q_PROPERTY(QStringList sent READ sent NOTIFY stateChanged)
    Q_PROPERTY(QStringList expected READ expected NOTIFY textChanged)
    Q_PROPERTY(QString pending READ pending NOTIFY pendingChanged)

public:
    // The outcome of a completed attempt while its pause lasts; None while keying.
    enum class Status { None, Ok, Bad };
    Q_ENUM(Status)

    static constexpr int okPauseMs = 900;
    static constexpr int badPauseMs = 1500;

    // QML-made exercises use the provided services.
    explicit KeyedTextExercise(QObject *parent = nullptr);
    KeyedTextExercise(KeyingServices *services, QObject *parent);

    QString text() const { return text_; }
    void setText(const QString &text);

    // One cell per token of the target, word spaces included.
    ValueListModel *cells() const { return cells_; }
    QList<KeyedCell> cellRows() const;
    Status status() const { return status_; }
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
    void announce();

    QString text_;
    QStringList tokens_;  // the target's tokens, word separators included
    QStringList targets_; // what is to be keyed
    QStringList sent_;
    Status status_ = Status::None;
    bool locked_ = false;
    bool lastOk_ = false;
    QTimer lockTimer_;
    LiveDecoder *decoder_;
    ValueListModel *cells_;
};

} // namespace tonikey::ui
