#include "services/admin_stats.h"

#include <QJsonDocument>

namespace tonikey::services {

void fetchAdminStats(ServiceClient &client, const QString &key,
                     std::function<void(const AdminStatsResult &)> done) {
    client.post(
        QStringLiteral("/admin/stats"), QByteArrayLiteral("{}"),
        [done = std::move(done)](const ServiceReply &reply) {
            AdminStatsResult r;
            r.status = reply.status;
            if (reply.status == 401) {
                r.outcome = AdminStatsResult::Outcome::Unauthorized;
            } else if (reply.ok()) {
                const auto doc = QJsonDocument::fromJson(reply.body);
                if (doc.isObject()) {
                    r.outcome = AdminStatsResult::Outcome::Ok;
                    r.stats = doc.object();
                }
            }
            done(r);
        },
        "Bearer " + key.toUtf8());
}

} // namespace tonikey::services
