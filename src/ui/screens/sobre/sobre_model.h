#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tonikey::ui {

// The support screen: the Pix code and key to copy, with a confirmation that lasts a moment,
// and the links it opens.
class SobreModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pixPayload READ pixPayload CONSTANT)
    Q_PROPERTY(QString pixKey READ pixKey CONSTANT)
    Q_PROPERTY(Copied copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString siteName READ siteName CONSTANT)

public:
    enum class Copied { Nothing, Payload, Key };
    Q_ENUM(Copied)

    static constexpr int copiedMs = 2200;

    // Writes a text to the clipboard; false when the write did not take.
    using ClipboardWrite = std::function<bool(const QString &)>;

    explicit SobreModel(QObject *parent = nullptr);
    SobreModel(ClipboardWrite write, QObject *parent = nullptr);

    QString pixPayload() const { return payload_; }
    QString pixKey() const;
    Copied copied() const { return copied_; }
    QString siteName() const;
    QTimer &copiedTimer() { return copiedTimer_; }

    Q_INVOKABLE void copyPayload();
    Q_INVOKABLE void copyKey();
    Q_INVOKABLE void openStudyGuide();
    Q_INVOKABLE void openProductPage();
    Q_INVOKABLE void openDownloadPage();

    // The system clipboard, read back to confirm the write.
    static bool writeSystemClipboard(const QString &text);

signals:
    void copiedChanged();

private:
    void copy(const QString &text, Copied item);

    ClipboardWrite write_;
    QString payload_;
    Copied copied_ = Copied::Nothing;
    QTimer copiedTimer_;
};

} // namespace tonikey::ui
