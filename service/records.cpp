/*
 * Finds the UTC instant at which a local calendar month begins.
 */
#include "records.h"

#include <chrono>

namespace tonikey::service {

std::int64_t StatsWindow::monthStart(int back) const {
    using namespace std::chrono;
    const sys_days localDay{days{today()}};
    year_month ym{year_month_day{localDay}.year(), year_month_day{localDay}.month()};
    // Month arithmetic carries across years: 11 back from March 2024 is April 2023.
    ym -= months{back};
    const sys_days first{ym / day{1}};
    return dayStart(first.time_since_epoch().count());
}

} // namespace tonikey::service
