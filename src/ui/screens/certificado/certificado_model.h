#pragma once

#include "exam/certificate_export.h"
#include "state/exam_record.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QThreadPool>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

class AppSession;

inline constexpr char certificateThemeKey[] = "cw.cert.theme";

// The certificate screen: the certificate of the exam record drawn in the chosen theme, the name
// printed on it, and the saving as PDF or PNG into Downloads. Drawing and encoding run on a
// worker thread; the interface only swaps in finished pictures and results.
class CertificadoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCertificate READ hasCertificate NOTIFY certificateChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY certificateChanged)
    Q_PROPERTY(QString firstName READ firstName NOTIFY certificateChanged)
    Q_PROPERTY(QString details READ details NOTIFY certificateChanged)
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(Saving saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString savedNotice READ savedNotice NOTIFY resultChanged)
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY resultChanged)
    Q_PROPERTY(QString errorNotice READ errorNotice NOTIFY resultChanged)
    Q_PROPERTY(QString revealLabel READ revealLabel CONSTANT)
    Q_PROPERTY(bool previewReady READ previewReady NOTIFY previewChanged)

public:
    enum class Saving { None, Pdf, Png };
    Q_ENUM(Saving)

    explicit CertificadoModel(QObject *parent = nullptr);
    explicit CertificadoModel(AppSession &session, QObject *parent = nullptr);
    ~CertificadoModel() override;

    bool hasCertificate() const;
    QString name() const;
    // Every edit is stored at once; the number stays.
    void setName(const QString &name);
    // The name before its first space.
    QString firstName() const;
    // "Nº {id} · emitido em {date} · transmissão {tx}% · recepção {rx}%".
    QString details() const;
    QString theme() const { return theme_; }
    void setTheme(const QString &theme);

    Saving saving() const { return saving_; }
    QString savedNotice() const { return savedNotice_; }
    QString savedPath() const { return savedPath_; }
    QString errorNotice() const { return errorNotice_; }
    QString revealLabel() const;

    bool previewReady() const { return !preview_.isNull(); }
    const QImage &preview() const { return preview_; }
    // The preview's canvas scale follows the screen: min(3, device pixel ratio × 1.25).
    void setPreviewPixelRatio(double ratio);

    Q_INVOKABLE void savePdf();
    Q_INVOKABLE void savePng();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void openExam();

    // Waits for any drawing or saving still running (tests, and leaving the screen).
    void waitForWork();

signals:
    void certificateChanged();
    void themeChanged();
    void savingChanged();
    void resultChanged();
    void previewChanged();

private:
    void save(Saving kind);
    void redraw();

    QPointer<AppSession> session_;
    QString theme_;
    Saving saving_ = Saving::None;
    QString savedNotice_;
    QString savedPath_;
    QString errorNotice_;
    QImage preview_;
    double previewScale_ = 1.25;
    quint64 previewGeneration_ = 0;
    QThreadPool work_; // drawings and saves; every one ends before the model does
    QFutureWatcher<QImage> previewWatcher_;
    QFutureWatcher<exam::SavedCertificate> saveWatcher_;
};

// Shows the model's preview, scaled into the item with the page's proportions.
class CertificatePreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tonikey::ui::CertificadoModel *model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit CertificatePreview(QQuickItem *parent = nullptr);
    CertificadoModel *model() const { return model_; }
    void setModel(CertificadoModel *model);
    void paint(QPainter *painter) override;

signals:
    void modelChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    QPointer<CertificadoModel> model_;
};

} // namespace tonikey::ui
