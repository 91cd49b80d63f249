#include "state/exam_record.h"

#include "state/record_fields.h"

namespace tonikey::state {

namespace json {

using L = QLatin1StringView;

template <> struct FieldTable<ExamAttempt> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("date"), &ExamAttempt::date);
        visit(L("tx"), &ExamAttempt::tx);
        visit(L("rx"), &ExamAttempt::rx);
        visit(L("passed"), &ExamAttempt::passed);
    }
};

template <> struct FieldTable<Certificate> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("id"), &Certificate::id);
        visit(L("name"), &Certificate::name);
        visit(L("call"), &Certificate::call);
        visit(L("date"), &Certificate::date);
        visit(L("tx"), &Certificate::tx);
        visit(L("rx"), &Certificate::rx);
        visit(L("version"), &Certificate::version);
    }
};

template <> struct FieldTable<ExamRecord> {
    template <typename Visit> static constexpr void forEach(Visit &&visit) {
        visit(L("attempts"), &ExamRecord::attempts);
        visit(L("certificate"), &ExamRecord::certificate);
    }
};

} // namespace json

ExamRecord ExamRecord::fromJson(const QJsonObject &stored, const ExamRecord &defaults) {
    return json::readRecord(stored, defaults);
}

QByteArray ExamRecord::toJson() const {
    JsonWriter writer(128 + attempts.size() * 90);
    json::writeRecord(writer, *this);
    return writer.take();
}

std::unique_ptr<ExamStore> makeExamStore(KeyValueStorage &storage) {
    return std::make_unique<ExamStore>(storage, QString(examKey), ExamRecord{});
}

ExamRecord withExamAttempt(const ExamRecord &record, const ExamAttempt &attempt) {
    ExamRecord next = record;
    next.attempts.prepend(attempt);
    if (next.attempts.size() > examAttemptLimit)
        next.attempts.resize(examAttemptLimit);
    return next;
}

ExamRecord withCertificate(const ExamRecord &record, const Certificate &certificate) {
    if (record.certificate &&
        certificate.tx + certificate.rx < record.certificate->tx + record.certificate->rx)
        return record;
    ExamRecord next = record;
    next.certificate = certificate;
    return next;
}

ExamRecord withCertificateName(const ExamRecord &record, const QString &name) {
    if (!record.certificate)
        return record;
    ExamRecord next = record;
    next.certificate->name = name;
    return next;
}

void addExamAttempt(ExamStore &store, const ExamAttempt &attempt) {
    store.set([&](const ExamRecord &record) { return withExamAttempt(record, attempt); });
}

void issueCertificate(ExamStore &store, const Certificate &certificate) {
    store.set([&](const ExamRecord &record) { return withCertificate(record, certificate); });
}

void renameCertificate(ExamStore &store, const QString &name) {
    store.set([&](const ExamRecord &record) { return withCertificateName(record, name); });
}

} // namespace tonikey::state
