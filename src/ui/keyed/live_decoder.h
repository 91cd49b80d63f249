#pragma once

#include "audio/element_decoder.h"
#include "base/listener_list.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tonikey::audio {
class AudioClient;
struct KeyerEvent;
} // namespace tonikey::audio

namespace tonikey::ui {

// One ElementDecoder fed by the keyer for as long as its owner lives. Attaching resets the keyer,
// so that a character half keyed before the owner appeared is dropped rather than finished into
// it. Every keyer event asks for a redraw (the pending pattern grows with each element); an event
// that produced an entry is also handed to the callback. Typing, erasing and clearing redraw but
// never call back: only keying drives the owner's logic.
class LiveDecoder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A view model owns its decoder")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString pending READ pending NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    using Callback = std::function<void(const audio::DecodedEntry &entry, const QString &text)>;

    explicit LiveDecoder(Callback callback = {}, QObject *parent = nullptr);
    ~LiveDecoder() override;

    // Resets the keyer and follows its events until this object goes away. Null stays detached.
    void attach(audio::AudioClient *client);

    // What the keyer subscription calls for each event.
    void push(const audio::KeyerEvent &event);
    // One typed character, or " " for a word space.
    Q_INVOKABLE bool type(const QString &ch);
    Q_INVOKABLE void erase();
    Q_INVOKABLE void clear();

    const audio::ElementDecoder &decoder() const { return decoder_; }
    const QList<audio::DecodedEntry> &output() const { return decoder_.output(); }
    QString text() const { return decoder_.text(); }
    QString pending() const { return decoder_.pending(); }
    int count() const { return static_cast<int>(decoder_.output().size()); }

signals:
    void changed();

private:
    void detach();

    Callback callback_;
    audio::ElementDecoder decoder_;
    QPointer<audio::AudioClient> client_;
    base::Subscription subscription_;
};

} // namespace tonikey::ui
