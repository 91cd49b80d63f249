#pragma once

// The administrator statistics: POST /admin/stats with the key as a bearer token.

#include "services/service_client.h"

#include <QJsonObject>

namespace tonikey::services {

struct AdminStatsResult {
    enum class Outcome { Ok, Unauthorized, Error };
    Outcome outcome = Outcome::Error;
    int status = 0;
    QJsonObject stats;
};

void fetchAdminStats(ServiceClient &client, const QString &key,
                     std::function<void(const AdminStatsResult &)> done);

} // namespace tonikey::services
