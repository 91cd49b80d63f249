#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace tonikey::ui {

class AppSession;

// The view model of a OnboardingKeyCaptureButton: click, then press the key or combination a paddle
// is to use. While it listens, every key press and release in the window is its own: nothing else
// (the paddles, the Enter rule, a field) sees them. A modifier pressed alone and let go becomes the
// binding by itself; Escape ends without a change; taking the other paddle's binding swaps the
// two. Capture mode (no keying) ends 250 ms after listening does, so the key that finished the
// capture cannot key the paddle as it is let go.
class KeyCaptureModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "dotKey" or "dashKey".
    Q_PROPERTY(QString which READ which WRITE setWhich NOTIFY whichChanged)
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    Q_PROPERTY(QString prompt READ prompt NOTIFY listeningChanged)
    Q_PROPERTY(QString label READ label NOTIFY bindingChanged)

public:
    static constexpr int captureReleaseMs = 250;

    explicit KeyCaptureModel(QObject *parent = nullptr);
    explicit KeyCaptureModel(AppSession &session, QObject *parent = nullptr);
    ~KeyCaptureModel() override;

    QString which() const { return which_; }
    void setWhich(const QString &which);
    QWindow *window() const { return window_; }
    void setWindow(QWindow *window);
    bool listening() const { return listening_; }
    QString prompt() const;
    // The current binding as a key cap reads it.
    QString label() const;

    // A click: starts listening, or stops without a change.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void stop();

    // One key event while listening; true when it was consumed (always, while listening).
    bool handleKey(const QKeyEvent &event);

    QTimer &captureReleaseTimer() { return captureRelease_; }

signals:
    void whichChanged();
    void windowChanged();
    void listeningChanged();
    void bindingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(const QString &binding);
    void setListening(bool on);

    QPointer<AppSession> session_;
    QString which_ = QStringLiteral("dotKey");
    QPointer<QWindow> window_;
    bool listening_ = false;
    QString firstModifier_; // code of the first modifier pressed while listening
    QString heldText_;      // "Ctrl+Shift" while modifiers are held
    QTimer captureRelease_;
};

} // namespace tonikey::ui
