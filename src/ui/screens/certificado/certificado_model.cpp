/*
 * Keeps a certificate picture in step with the exam record and the chosen theme, and writes the
 * certificate out as PDF or PNG on request. Each job gets its own copy of the certificate and
 * theme and runs in the model's thread pool; two watchers bring the results back as signals.
 * Previews may overtake one another, so they carry a generation number, while saves are held to
 * one at a time by saving_. The paint item draws the finished image and feeds the window's pixel
 * ratio back, which can start another drawing.
 */
#include "ui/screens/certificado/certificado_model.h"

#include "exam/certificate_painter.h"
#include "ui/shell/app_session.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace tonikey::ui {

CertificadoModel::CertificadoModel(QObject *parent)
    : CertificadoModel(AppSession::current(), parent) {}

CertificadoModel::CertificadoModel(AppSession &session, QObject *parent)
    : QObject(parent), session_(&session) {
    const std::optional<QByteArray> stored =
        session.learner().storage().get(QString::fromLatin1(certificateThemeKey));
    const QString id = stored ? QString::fromUtf8(*stored) : QString();
    // Only the two themes have colours; anything else stored shows, and is kept as, the night.
    theme_ = id == QLatin1String(exam::paperTheme) ? id : QString::fromLatin1(exam::nightTheme);
    session.learner().storage().set(QString::fromLatin1(certificateThemeKey), theme_.toUtf8());

    // The four certificate properties share this one signal. setName emits nothing itself, so the
    // screen refreshes after a rename only through here.
    connect(&session, &AppSession::recordsChanged, this, [this] {
        emit certificateChanged();
        redraw();
    });
    connect(&previewWatcher_, &QFutureWatcher<QImage>::finished, this, [this] {
        if (previewWatcher_.property("generation").toULongLong() != previewGeneration_)
            return; // overtaken by a newer change; that one is drawing already
        preview_ = previewWatcher_.result();
        emit previewChanged();
    });
    connect(&saveWatcher_, &QFutureWatcher<exam::SavedCertificate>::finished, this, [this] {
        const exam::SavedCertificate result = saveWatcher_.result();
        // saving_ still names the kind of the job that just ended, so it must be read before the
        // reset below.
        const QString kind = saving_ == Saving::Pdf ? QStringLiteral("PDF") : QStringLiteral("PNG");
        if (result.error.isEmpty()) {
            savedPath_ = result.path;
            savedNotice_ = kind + QStringLiteral(" salvo em");
            errorNotice_.clear();
        } else {
            // A failure leaves savedPath_ and savedNotice_ from an earlier success, so reveal()
            // keeps pointing at that file.
            errorNotice_ = QStringLiteral("Não foi possível salvar: ") + result.error;
        }
        // Reset before the signals, so a listener already sees the model idle and may start the
        // next save.
        saving_ = Saving::None;
        emit resultChanged();
        emit savingChanged();
    });
    // Comes last because it needs theme_ and the watcher connections made above.
    redraw();
}

CertificadoModel::~CertificadoModel() {
    waitForWork();
}

// Blocks the calling thread until the pool is empty. The watchers deliver through the event loop,
// so preview_ and the notices may change only after this returns.
void CertificadoModel::waitForWork() {
    // Outdated drawings still run in the pool: they read fonts, so none may outlive the model
    // (or the application, when the model goes at exit).
    work_.waitForDone();
}

// session_ is a QPointer and turns null if the session goes first. The other methods ask here
// before they dereference the record.
bool CertificadoModel::hasCertificate() const {
    return session_ && session_->exam().certificate.has_value();
}

QString CertificadoModel::name() const {
    return hasCertificate() ? session_->exam().certificate->name : QString();
}

// Text equal to the current name is not stored again.
void CertificadoModel::setName(const QString &name) {
    if (hasCertificate() && name != this->name())
        state::renameCertificate(session_->examStore(), name);
}

// Trimming comes first, since a leading space would otherwise give an empty first name. A name
// without spaces comes back whole.
QString CertificadoModel::firstName() const {
    return name().trimmed().section(u' ', 0, 0);
}

QString CertificadoModel::details() const {
    if (!hasCertificate())
        return {};
    const state::Certificate &c = *session_->exam().certificate;
    // The day shown is the local one: 2024-05-01T01:30:00.000Z reads 30/04/2024 at three hours
    // behind UTC.
    const QDateTime when = QDateTime::fromString(c.date, Qt::ISODateWithMs).toLocalTime();
    const QString date = QLocale(QLocale::Portuguese, QLocale::Brazil)
                             .toString(when.date(), QStringLiteral("dd/MM/yyyy"));
    // Shares are fractions rounded half up to whole percent: 0.875 becomes 87.5, then 88.
    return QStringLiteral("Nº %1 · emitido em %2 · transmissão %3% · recepção %4%")
        .arg(c.id, date)
        .arg(qint64(std::floor(c.tx * 100 + 0.5)))
        .arg(qint64(std::floor(c.rx * 100 + 0.5)));
}

void CertificadoModel::setTheme(const QString &theme) {
    // Unknown ids become the night theme before the comparison, so sending one while night is
    // active changes nothing.
    const QString id =
        theme == QLatin1String(exam::paperTheme) ? theme : QString::fromLatin1(exam::nightTheme);
    if (id == theme_)
        return;
    theme_ = id;
    if (session_)
        session_->learner().storage().set(QString::fromLatin1(certificateThemeKey),
                                          theme_.toUtf8());
    emit themeChanged();
    redraw();
}

QString CertificadoModel::revealLabel() const {
#ifdef Q_OS_MACOS
    return QStringLiteral("Mostrar no Finder");
#else
    return QStringLiteral("Mostrar na pasta");
#endif
}

void CertificadoModel::setPreviewPixelRatio(double ratio) {
    // Ratios below 1 count as 1. A ratio of 2 gives 2.5, and 3 would give 3.75 but is held at 3 to
    // limit the image size.
    const double scale = std::min(3.0, std::max(1.0, ratio) * 1.25);
    // Equal ratios give the very same double, so an exact comparison is enough. The initial 1.25
    // matches ratio 1, which spares such screens a second drawing.
    if (scale == previewScale_)
        return;
    previewScale_ = scale;
    redraw();
}

void CertificadoModel::redraw() {
    if (!hasCertificate())
        return;
    const quint64 generation = ++previewGeneration_;
    // Copied here so the worker never reads the record while the interface changes it.
    const state::Certificate certificate = *session_->exam().certificate;
    const exam::CertificateTheme theme = exam::certificateTheme(theme_);
    const QSize pixels(int(std::lround(exam::pageWidth * previewScale_)),
                       int(std::lround(exam::pageHeight * previewScale_)));
    // A drawing still running is left to finish; its result is dropped for being outdated.
    previewWatcher_.setProperty("generation", generation);
    // Runs in work_ rather than the global pool, so that waitForWork() covers it.
    previewWatcher_.setFuture(QtConcurrent::run(&work_, [certificate, theme, pixels] {
        return exam::renderCertificate(certificate, theme, pixels);
    }));
}

void CertificadoModel::save(Saving kind) {
    // A request made while another save runs is dropped, not queued.
    if (saving_ != Saving::None || !hasCertificate())
        return;
    // Set before the job starts, because the finished handler reads the kind from it.
    saving_ = kind;
    errorNotice_.clear();
    emit resultChanged();
    emit savingChanged();
    const state::Certificate certificate = *session_->exam().certificate;
    const exam::CertificateTheme theme = exam::certificateTheme(theme_);
    const exam::CertificateKind fileKind =
        kind == Saving::Pdf ? exam::CertificateKind::Pdf : exam::CertificateKind::Png;
    saveWatcher_.setFuture(QtConcurrent::run(&work_, [certificate, theme, fileKind] {
        return exam::saveCertificate(certificate, theme, fileKind);
    }));
}

void CertificadoModel::savePdf() {
    save(Saving::Pdf);
}

void CertificadoModel::savePng() {
    save(Saving::Png);
}

void CertificadoModel::reveal() {
    if (!savedPath_.isEmpty())
        exam::revealCertificate(savedPath_);
}

void CertificadoModel::openExam() {
    if (session_)
        session_->navigate(QStringLiteral("prova"));
}

CertificatePreview::CertificatePreview(QQuickItem *parent) : QQuickPaintedItem(parent) {
    // The scene behind shows through wherever nothing is painted, as before the first preview.
    setOpaquePainting(false);
}

void CertificatePreview::setModel(CertificadoModel *model) {
    if (model == model_)
        return;
    // Without this the previous model would go on triggering repaints of this item.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    if (model_) {
        connect(model_, &CertificadoModel::previewChanged, this, [this] { update(); });
        // An item not yet in a window gets its ratio passed on later, by itemChange.
        if (window())
            model_->setPreviewPixelRatio(window()->effectiveDevicePixelRatio());
    }
    emit modelChanged();
    update();
}

void CertificatePreview::itemChange(ItemChange change, const ItemChangeData &data) {
    // A scene change is also reported when the item leaves its window, hence the check on
    // window().
    if ((change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) && model_ &&
        window())
        model_->setPreviewPixelRatio(window()->effectiveDevicePixelRatio());
    QQuickPaintedItem::itemChange(change, data);
}

void CertificatePreview::paint(QPainter *painter) {
    if (!model_ || model_->preview().isNull())
        return;
    // The image's pixel size rarely equals the item's, so it is resampled smoothly to fill the
    // bounds.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(boundingRect(), model_->preview());
}

} // namespace tonikey::ui
