// The shared backend: PostgreSQL over libpq. Several service instances may run against one
// database; the schema is created or migrated at start under an advisory lock, and every statement
// is prepared on each pooled connection.

#include "pool.h"
#include "storage.h"

#include <libpq-fe.h>
#include <mutex>
#include <utility>

namespace tonikey::service {
namespace {

// Has to rise with each migration step added, because migrate() refuses a database whose recorded
// version is above it.
constexpr int schemaVersion = 1;

// Runs only where no version is recorded yet, so editing it leaves a database already at version 1
// as it is. The primary keys back the ON CONFLICT clauses in statements, and ranking_order has the
// same sort as ranking_list.
const char *const schemaV1 = R"sql(
CREATE TABLE installs (
    install_id TEXT PRIMARY KEY,
    first_seen BIGINT NOT NULL,
    last_seen BIGINT NOT NULL,
    callsign TEXT,
    version TEXT,
    os TEXT
);
CREATE INDEX installs_last_seen ON installs(last_seen);
CREATE INDEX installs_first_seen ON installs(first_seen);
CREATE TABLE activity (
    day BIGINT NOT NULL,
    install_id TEXT NOT NULL,
    PRIMARY KEY (day, install_id)
);
CREATE TABLE callsigns (
    callsign TEXT NOT NULL,
    install_id TEXT NOT NULL,
    first_seen BIGINT NOT NULL,
    last_seen BIGINT NOT NULL,
    version TEXT,
    os TEXT,
    PRIMARY KEY (callsign, install_id)
);
CREATE TABLE downloads (
    day BIGINT NOT NULL,
    platform TEXT NOT NULL,
    count BIGINT NOT NULL,
    PRIMARY KEY (day, platform)
);
CREATE TABLE nps (
    id BIGSERIAL PRIMARY KEY,
    install_id TEXT NOT NULL,
    score INTEGER NOT NULL,
    comment TEXT NOT NULL,
    callsign TEXT,
    version TEXT,
    created_at BIGINT NOT NULL
);
CREATE INDEX nps_created ON nps(created_at);
CREATE TABLE ranking (
    install_id TEXT PRIMARY KEY,
    callsign TEXT,
    name TEXT,
    score BIGINT NOT NULL,
    stages INTEGER NOT NULL,
    accuracy DOUBLE PRECISION,
    seconds BIGINT NOT NULL,
    version TEXT,
    score_at BIGINT NOT NULL,
    updated_at BIGINT NOT NULL
);
CREATE INDEX ranking_order ON ranking(score DESC, score_at, install_id);
)sql";

// Parameters are positional: the order of $1, $2 and so on has to match the list at each call of
// run(), and the selected columns have to match the indexes read there. ranking_pos restates the
// sort of ranking_list as a comparison, counting the rows ahead and adding 1, so two rows ahead
// give position 3. Those two statements have to change together.
struct Statement {
    const char *name;
    const char *sql;
};

// Every statement the service runs, prepared once per connection.
const Statement statements[] = {
    {"ping_install",
     "INSERT INTO installs (install_id, first_seen, last_seen, callsign, version, os) "
     "VALUES ($1, $2, $2, $3, $4, $5) ON CONFLICT (install_id) DO UPDATE SET "
     "last_seen = GREATEST(installs.last_seen, EXCLUDED.last_seen), "
     "first_seen = LEAST(installs.first_seen, EXCLUDED.first_seen), "
     "callsign = EXCLUDED.callsign, version = EXCLUDED.version, os = EXCLUDED.os"},
    {"ping_activity",
     "INSERT INTO activity (day, install_id) VALUES ($1, $2) ON CONFLICT DO NOTHING"},
    {"ping_callsign",
     "INSERT INTO callsigns (callsign, install_id, first_seen, last_seen, version, os) "
     "VALUES ($1, $2, $3, $3, $4, $5) ON CONFLICT (callsign, install_id) DO UPDATE SET "
     "last_seen = GREATEST(callsigns.last_seen, EXCLUDED.last_seen), "
     "first_seen = LEAST(callsigns.first_seen, EXCLUDED.first_seen), "
     "version = EXCLUDED.version, os = EXCLUDED.os"},
    {"nps_insert", "INSERT INTO nps (install_id, score, comment, callsign, version, created_at) "
                   "VALUES ($1, $2, $3, $4, $5, $6)"},
    {"ranking_upsert",
     "INSERT INTO ranking (install_id, callsign, name, score, stages, accuracy, seconds, version, "
     "score_at, updated_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $9) "
     "ON CONFLICT (install_id) DO UPDATE SET callsign = EXCLUDED.callsign, name = EXCLUDED.name, "
     "stages = EXCLUDED.stages, accuracy = EXCLUDED.accuracy, seconds = EXCLUDED.seconds, "
     "version = EXCLUDED.version, updated_at = EXCLUDED.updated_at, "
     "score_at = CASE WHEN ranking.score = EXCLUDED.score THEN ranking.score_at "
     "ELSE EXCLUDED.score_at END, score = EXCLUDED.score"},
    {"ranking_delete", "DELETE FROM ranking WHERE install_id = $1"},
    {"download_count", "INSERT INTO downloads (day, platform, count) VALUES ($1, $2, 1) "
                       "ON CONFLICT (day, platform) DO UPDATE SET count = downloads.count + 1"},
    {"ranking_list", "SELECT install_id, callsign, name, score, stages, accuracy, seconds "
                     "FROM ranking ORDER BY score DESC, score_at, install_id LIMIT $1"},
    {"ranking_pos",
     "SELECT 1 + (SELECT count(*) FROM ranking o WHERE o.score > r.score OR "
     "(o.score = r.score AND (o.score_at < r.score_at OR (o.score_at = r.score_at AND "
     "o.install_id < r.install_id)))), install_id, callsign, name, score, stages, accuracy, "
     "seconds FROM ranking r WHERE r.install_id = $1"},
    {"ranking_count", "SELECT count(*) FROM ranking"},
    {"health", "SELECT 1"},
    {"st_online", "SELECT count(*), count(DISTINCT callsign) FROM installs WHERE last_seen >= $1"},
    {"st_installs", "SELECT count(*), count(*) FILTER (WHERE first_seen >= $1) FROM installs"},
    {"st_callsigns", "SELECT count(DISTINCT callsign) FROM callsigns"},
    {"st_today", "SELECT count(*) FROM activity WHERE day = $1"},
    {"st_active", "SELECT count(DISTINCT install_id) FROM activity WHERE day > $1"},
    {"st_downloads", "SELECT coalesce(sum(count), 0) FROM downloads"},
    {"st_series_active", "SELECT day, count(*) FROM activity WHERE day >= $1 GROUP BY day"},
    {"st_series_new", "SELECT (first_seen + $1) / 86400000, count(*) FROM installs "
                      "WHERE first_seen >= $2 GROUP BY 1"},
    {"st_series_downloads", "SELECT day, sum(count) FROM downloads WHERE day >= $1 GROUP BY day"},
    {"st_versions", "SELECT coalesce(version, '?'), count(*) FROM installs WHERE last_seen >= $1 "
                    "GROUP BY 1 ORDER BY 2 DESC, 1"},
    {"st_systems", "SELECT coalesce(os, 'other'), count(*) FROM installs WHERE last_seen >= $1 "
                   "GROUP BY 1 ORDER BY 2 DESC, 1"},
    {"st_download_list",
     "SELECT platform, sum(count) FROM downloads GROUP BY platform ORDER BY 2 DESC, 1"},
    {"st_people",
     "SELECT c.callsign, count(*), min(c.first_seen), max(c.last_seen), "
     "(SELECT version FROM callsigns l WHERE l.callsign = c.callsign "
     " ORDER BY last_seen DESC LIMIT 1), "
     "(SELECT os FROM callsigns l WHERE l.callsign = c.callsign "
     " ORDER BY last_seen DESC LIMIT 1) "
     "FROM callsigns c GROUP BY c.callsign ORDER BY max(c.last_seen) DESC, c.callsign LIMIT $1"},
    {"st_nps_months",
     "SELECT to_char(to_timestamp((created_at + $1) / 1000.0) AT TIME ZONE 'UTC', 'YYYY-MM') AS "
     "month, count(*), count(*) FILTER (WHERE score >= 9), "
     "count(*) FILTER (WHERE score BETWEEN 7 AND 8), count(*) FILTER (WHERE score <= 6), "
     "avg(score)::float8 FROM nps WHERE created_at >= $2 GROUP BY month ORDER BY month"},
    {"st_nps_latest", "SELECT score, callsign, created_at, version, comment FROM nps "
                      "ORDER BY created_at DESC, id DESC LIMIT $1"},
};

using Param = std::optional<std::string>;

// The p() overloads turn values into libpq's text form. An empty optional stays empty and is sent
// as SQL NULL by run().
Param p(std::int64_t v) {
    return std::to_string(v);
}
Param p(int v) {
    return std::to_string(v);
}
Param p(const std::string &v) {
    return v;
}
Param p(const std::optional<std::string> &v) {
    return v;
}
Param p(const std::optional<double> &v) {
    if (!v)
        return std::nullopt;
    char buf[64];
    // Seventeen significant digits are enough for a double to be read back unchanged.
    std::snprintf(buf, sizeof buf, "%.17g", *v);
    return std::string(buf);
}

// Owns one PGresult and frees it even when a status check throws. It can be moved but not copied,
// since two owners would clear the same result twice.
class Result {
public:
    explicit Result(PGresult *r) : r_(r) {}
    // The source is left null, which PQclear accepts.
    Result(Result &&o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
    ~Result() { PQclear(r_); }
    int rows() const { return PQntuples(r_); }
    bool isNull(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    // SQL NULL comes back as an empty string here; optText() keeps the two apart.
    std::string text(int row, int col) const { return PQgetvalue(r_, row, col); }
    std::optional<std::string> optText(int row, int col) const {
        if (isNull(row, col))
            return std::nullopt;
        return text(row, col);
    }
    // NULL counts as 0. PostgreSQL's sum() over BIGINT yields a numeric, but a whole one prints
    // without a fraction and so parses here too.
    std::int64_t integer(int row, int col) const {
        return isNull(row, col) ? 0 : std::stoll(PQgetvalue(r_, row, col));
    }
    double real(int row, int col) const {
        return isNull(row, col) ? 0 : std::stod(PQgetvalue(r_, row, col));
    }

private:
    PGresult *r_;
};

// One libpq session with its prepared statements. A connection must not be used by two threads at
// once, which writeMutex_ and the pool's leases ensure.
class Conn {
public:
    explicit Conn(const std::string &conninfo) : c_(PQconnectdb(conninfo.c_str())) {
        // A failed PQconnectdb still hands back an object to free. The destructor does not run
        // when a constructor throws, so it is freed here, after its message has been copied.
        if (PQstatus(c_) != CONNECTION_OK) {
            std::string message = PQerrorMessage(c_);
            PQfinish(c_);
            throw StorageError("cannot connect to PostgreSQL: " + message);
        }
        // libpq prints notices to stderr by default. This drops them, such as the one CREATE TABLE
        // IF NOT EXISTS raises for an existing table.
        PQsetNoticeProcessor(
            c_, [](void *, const char *) {}, nullptr);
    }
    ~Conn() { PQfinish(c_); }
    Conn(const Conn &) = delete;
    Conn &operator=(const Conn &) = delete;

    // Needs the tables to exist, because the server analyses each statement as it prepares it. No
    // parameter types are given, so the server infers them from the SQL.
    void prepareAll() {
        for (const auto &s : statements) {
            PGresult *r = PQprepare(c_, s.name, s.sql, 0, nullptr);
            Result res(r);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                throw StorageError(std::string("prepare ") + s.name + ": " + PQerrorMessage(c_));
        }
    }

    void exec(const char *sql) { query(sql); }

    // Serves SQL that is not prepared: transaction control and migration. PQexec accepts several
    // statements in one string, which schemaV1 relies on.
    Result query(const char *sql) {
        PGresult *r = PQexec(c_, sql);
        Result res(r);
        const auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StorageError(PQerrorMessage(c_));
        return res;
    }

    Result run(const char *name, std::initializer_list<Param> params) {
        // The longest parameter list, that of ranking_upsert, has nine entries; a statement with
        // more than twelve needs a larger array.
        const char *values[12];
        int n = 0;
        // v has to stay a reference: values points into the strings held by params, and a copy
        // would be gone before PQexecPrepared reads it.
        for (const auto &v : params)
            values[n++] = v ? v->c_str() : nullptr;
        PGresult *r = PQexecPrepared(c_, name, n, values, nullptr, nullptr, 0);
        Result res(r);
        const auto status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // State and message are taken before reset(), which replaces both. The failed
            // statement is not repeated, since any transaction around it ended with the old
            // session; the caller gets the original error.
            const bool broken = PQstatus(c_) != CONNECTION_OK;
            std::string message = PQerrorMessage(c_);
            if (broken)
                reset();
            throw StorageError(std::string(name) + ": " + message);
        }
        return res;
    }

    // A connection lost to a server restart is re-opened on its next use.
    void reset() {
        PQreset(c_);
        if (PQstatus(c_) == CONNECTION_OK) {
            try {
                // Prepared statements belong to the server session, so a new one starts without
                // them. A failure is swallowed here so that run() still reports the error that led
                // to the reset.
                prepareAll();
            } catch (const StorageError &) {
            }
        }
    }

private:
    PGconn *c_;
};

// Writes go through writer_ alone, while reads borrow a connection from pool_, so a long
// statistics query does not occupy the writer.
class PostgresBackend final : public Backend {
public:
    PostgresBackend(const std::string &conninfo, int connections) : writer_(conninfo) {
        // Migration comes first because preparing needs its tables. At least one reader is opened,
        // as lease() would wait for ever on a pool that never had one: connections = 0 gives one
        // reader, 4 gives four, each time beside the writer.
        migrate();
        writer_.prepareAll();
        for (int i = 0; i < std::max(1, connections); ++i) {
            auto c = std::make_unique<Conn>(conninfo);
            c->prepareAll();
            pool_.add(std::move(c));
        }
    }

    std::string name() const override { return "postgresql"; }

    // The batch is all or nothing: if one operation throws, those before it are rolled back and
    // the error goes on to the caller. The lock spans BEGIN to COMMIT, so two callers can't mix
    // statements in one transaction.
    void apply(const std::vector<WriteOp> &ops) override {
        std::lock_guard lock(writeMutex_);
        inTransaction(writer_, "BEGIN", [&] {
            for (const auto &op : ops)
                std::visit([this](const auto &o) { write(o); }, op);
        });
    }

    std::vector<RankEntry> ranking(int limit) override {
        auto c = lease();
        auto r = c->run("ranking_list", {p(limit)});
        std::vector<RankEntry> rows;
        rows.reserve(static_cast<std::size_t>(r.rows()));
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back(entry(r, i, 0));
        return rows;
    }

    std::optional<std::pair<std::int64_t, RankEntry>> rankOf(const std::string &id) override {
        auto c = lease();
        auto r = c->run("ranking_pos", {p(id)});
        if (r.rows() == 0)
            return std::nullopt;
        // Column 0 holds the position, so the entry's own columns start at 1.
        return std::pair{r.integer(0, 0), entry(r, 0, 1)};
    }

    std::int64_t rankedCount() override {
        auto c = lease();
        return c->run("ranking_count", {}).integer(0, 0);
    }

    // Throws when the query fails, and waits like other reads while the pooled connections are all
    // lent out.
    void check() override { lease()->run("health", {}); }

    Stats stats(const StatsWindow &w) override {
        auto c = lease();
        // The queries below share one snapshot, so totals, series and lists agree even while
        // apply() commits in between.
        c->exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        // Ends the transaction on return and on a throw. Being declared after c, it is destroyed
        // first, so COMMIT runs before the connection goes back to the pool. A failed COMMIT is
        // ignored: nothing was written, and a destructor must not throw.
        struct End {
            Conn &c;
            ~End() {
                try {
                    c.exec("COMMIT");
                } catch (const StorageError &) {
                }
            }
        } end{*c};

        Stats st;
        st.generatedAt = w.now;
        const std::int64_t today = w.today();
        // Today is one of the thirty days: with today = 100 the series runs from 71 to 100.
        const std::int64_t firstDay = today - StatsWindow::seriesDays + 1;
        auto &t = st.totals;
        {
            auto r = c->run("st_online", {p(w.now - StatsWindow::onlineMs)});
            t.online = r.integer(0, 0);
            t.onlineCallsigns = r.integer(0, 1);
        }
        {
            // This is a rolling window back from now, whereas active7d below counts local calendar
            // days.
            auto r = c->run("st_installs", {p(w.now - 7 * StatsWindow::dayMs)});
            t.installs = r.integer(0, 0);
            t.new7d = r.integer(0, 1);
        }
        t.callsigns = c->run("st_callsigns", {}).integer(0, 0);
        // activity is keyed by day and installation, so its rows for one day count distinct
        // installations.
        t.activeToday = c->run("st_today", {p(today)}).integer(0, 0);
        // The query tests day > $1, so with today = 100 it takes days 94 to 100, seven including
        // today.
        t.active7d = c->run("st_active", {p(today - 7)}).integer(0, 0);
        t.active30d = c->run("st_active", {p(today - 30)}).integer(0, 0);
        t.downloads = c->run("st_downloads", {}).integer(0, 0);

        // The days are laid out before the queries run, because a day without data yields no row
        // and has to keep its zeros.
        st.series.resize(StatsWindow::seriesDays);
        for (int i = 0; i < StatsWindow::seriesDays; ++i)
            st.series[static_cast<std::size_t>(i)].day = firstDay + i;
        auto fill = [&](Result r, std::int64_t DaySeries::*field) {
            for (int i = 0; i < r.rows(); ++i) {
                const auto day = r.integer(i, 0);
                // The SQL bounds the day only from below; a later day than today would index past
                // the end of the series.
                if (day >= firstDay && day <= today)
                    st.series[static_cast<std::size_t>(day - firstDay)].*field = r.integer(i, 1);
            }
        };
        fill(c->run("st_series_active", {p(firstDay)}), &DaySeries::active);
        // first_seen is shifted by the offset before the division, which gives the local day
        // number that dayOf() uses. The second parameter is the UTC instant at which firstDay
        // begins.
        fill(c->run("st_series_new", {p(w.offsetMs), p(w.dayStart(firstDay))}), &DaySeries::fresh);
        fill(c->run("st_series_downloads", {p(firstDay)}), &DaySeries::downloads);

        auto labels = [](Result r) {
            std::vector<LabelCount> out;
            for (int i = 0; i < r.rows(); ++i)
                out.push_back({r.text(i, 0), r.integer(i, 1)});
            return out;
        };
        // Versions and systems cover installations seen in the last 30 days, while the download
        // list covers all recorded days.
        const std::int64_t inUse = w.now - 30 * StatsWindow::dayMs;
        st.versions = labels(c->run("st_versions", {p(inUse)}));
        st.systems = labels(c->run("st_systems", {p(inUse)}));
        st.downloads = labels(c->run("st_download_list", {}));
        {
            auto r = c->run("st_people", {p(StatsWindow::peopleLimit)});
            for (int i = 0; i < r.rows(); ++i) {
                Person person;
                person.callsign = r.text(i, 0);
                person.installs = r.integer(i, 1);
                person.firstSeen = r.integer(i, 2);
                person.lastSeen = r.integer(i, 3);
                person.version = r.optText(i, 4);
                person.os = r.optText(i, 5);
                // The same inclusive limit as st_online, so a person last seen exactly 120000 ms
                // ago is still online.
                person.online = person.lastSeen >= w.now - StatsWindow::onlineMs;
                st.people.push_back(std::move(person));
            }
        }
        {
            // The current month is one of the twelve, hence the minus one: in March 2024 the
            // earliest is April 2023. A month without answers yields no row and is not filled in.
            auto r = c->run("st_nps_months",
                            {p(w.offsetMs), p(w.monthStart(StatsWindow::npsMonths - 1))});
            // The initializers are positional, so the column order in the SQL has to follow the
            // member order of NpsMonth.
            for (int i = 0; i < r.rows(); ++i)
                st.npsMonths.push_back({r.text(i, 0), r.integer(i, 1), r.integer(i, 2),
                                        r.integer(i, 3), r.integer(i, 4), r.real(i, 5)});
        }
        {
            auto r = c->run("st_nps_latest", {p(StatsWindow::latestAnswers)});
            for (int i = 0; i < r.rows(); ++i)
                st.npsLatest.push_back({static_cast<int>(r.integer(i, 0)), r.optText(i, 1),
                                        r.integer(i, 2), r.optText(i, 3), r.text(i, 4)});
        }
        return st;
    }

private:
    // Reads seven columns from c onwards, in the order shared by ranking_list and ranking_pos.
    static RankEntry entry(const Result &r, int i, int c) {
        RankEntry e;
        e.installId = r.text(i, c);
        e.callsign = r.optText(i, c + 1);
        e.name = r.optText(i, c + 2);
        e.score = r.integer(i, c + 3);
        e.stages = static_cast<int>(r.integer(i, c + 4));
        // real() turns NULL into 0, so the check keeps a missing accuracy apart from a real zero.
        if (!r.isNull(i, c + 5))
            e.accuracy = r.real(i, c + 5);
        e.seconds = r.integer(i, c + 6);
        return e;
    }

    Pool<Conn>::Lease lease() { return pool_.lease(); }

    void migrate() {
        inTransaction(writer_, "BEGIN", [this] {
            // Instances starting together migrate one after the other.
            writer_.exec("SELECT pg_advisory_xact_lock(7341536101)");
            writer_.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            // An instance that waited for the lock reads this after the other has committed, finds
            // 1 and skips the creation. A table without rows gives 0. Nothing is prepared yet,
            // hence query() instead of run().
            const std::int64_t current =
                writer_.query("SELECT coalesce(max(version), 0) FROM schema_version").integer(0, 0);
            if (current > schemaVersion)
                throw StorageError("database schema version " + std::to_string(current) +
                                   " is newer than this service");
            // PostgreSQL rolls back table creation too, so the tables and their version row appear
            // together or not at all.
            if (current < 1) {
                writer_.exec(schemaV1);
                writer_.exec("INSERT INTO schema_version (version) VALUES (1)");
            }
        });
    }

    // Pings may arrive out of order: last_seen only moves up and first_seen only moves down.
    // Repeats on the same day leave activity unchanged.
    void write(const Ping &v) {
        writer_.run("ping_install",
                    {p(v.installId), p(v.at), p(v.callsign), p(v.version), p(v.os)});
        writer_.run("ping_activity", {p(v.day), p(v.installId)});
        // The callsign is part of the key of callsigns, so a ping without one has no row to write
        // there.
        if (v.callsign)
            writer_.run("ping_callsign",
                        {p(*v.callsign), p(v.installId), p(v.at), p(v.version), p(v.os)});
    }
    void write(const NpsAnswer &a) {
        writer_.run("nps_insert", {p(a.installId), p(a.score), p(a.comment), p(a.callsign),
                                   p(a.version), p(a.at)});
    }
    // Replaces the installation's row. score_at is kept while the score stays equal, so sending
    // 500 again does not lose the place among ties; a different score, even a lower one, takes the
    // new time.
    void write(const RankingScore &r) {
        writer_.run("ranking_upsert",
                    {p(r.installId), p(r.callsign), p(r.name), p(r.score), p(r.stages),
                     p(r.accuracy), p(r.seconds), p(r.version), p(r.at)});
    }
    // Removing an installation that has no row is not an error.
    void write(const RankingRemoval &r) { writer_.run("ranking_delete", {p(r.installId)}); }
    void write(const Download &d) { writer_.run("download_count", {p(d.day), p(d.platform)}); }

    // After construction this connection is used only under writeMutex_.
    Conn writer_;
    std::mutex writeMutex_;
    Pool<Conn> pool_;
};

} // namespace

// Connects, migrates and prepares before returning, so a failure in any of these surfaces here as
// an exception.
std::unique_ptr<Backend> openPostgres(const std::string &conninfo, int connections) {
    return std::make_unique<PostgresBackend>(conninfo, connections);
}

} // namespace tonikey::service
