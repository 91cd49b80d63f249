// The embedded backend: one SQLite file in WAL mode. One connection writes (only the write queue's
// thread calls apply), a small pool of connections reads, and every statement is prepared once
// per connection.

#include "pool.h"
#include "storage.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <string_view>

namespace tonikey::service {
namespace {

// migrate refuses a database whose recorded version is above this number. Raising it also needs an
// upgrade step in migrate for databases that are already at version 1.
constexpr int schemaVersion = 1;
// Measuring switch: TONIKEY_SQLITE_SYNC=normal trades the power-cut guarantee for fewer flushes
// (answered writes still survive a crash of the process).
const bool synchronousFull = [] {
    // Read once when the program starts, so a later change of the variable has no effect. Only the
    // exact text "normal" relaxes syncing; unset, empty or "NORMAL" all keep full syncing.
    const char *v = std::getenv("TONIKEY_SQLITE_SYNC");
    return !(v && std::string_view(v) == "normal");
}();

// Runs only on a database without a recorded version, so an edit here never reaches an existing
// file. Columns named day hold whole day numbers, while the _seen and _at columns hold
// milliseconds. The composite primary keys are what the ON CONFLICT clauses in the write methods
// rely on.
const char *const schemaV1 = R"sql(
CREATE TABLE installs (
    install_id TEXT PRIMARY KEY,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL,
    callsign TEXT,
    version TEXT,
    os TEXT
);
CREATE INDEX installs_last_seen ON installs(last_seen);
CREATE INDEX installs_first_seen ON installs(first_seen);
CREATE TABLE activity (
    day INTEGER NOT NULL,
    install_id TEXT NOT NULL,
    PRIMARY KEY (day, install_id)
) WITHOUT ROWID;
CREATE TABLE callsigns (
    callsign TEXT NOT NULL,
    install_id TEXT NOT NULL,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL,
    version TEXT,
    os TEXT,
    PRIMARY KEY (callsign, install_id)
) WITHOUT ROWID;
CREATE TABLE downloads (
    day INTEGER NOT NULL,
    platform TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (day, platform)
) WITHOUT ROWID;
CREATE TABLE nps (
    id INTEGER PRIMARY KEY,
    install_id TEXT NOT NULL,
    score INTEGER NOT NULL,
    comment TEXT NOT NULL,
    callsign TEXT,
    version TEXT,
    created_at INTEGER NOT NULL
);
CREATE INDEX nps_created ON nps(created_at);
CREATE TABLE ranking (
    install_id TEXT PRIMARY KEY,
    callsign TEXT,
    name TEXT,
    score INTEGER NOT NULL,
    stages INTEGER NOT NULL,
    accuracy REAL,
    seconds INTEGER NOT NULL,
    version TEXT,
    score_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE INDEX ranking_order ON ranking(score DESC, score_at, install_id);
)sql";

// Owns one connection and its prepared statements. The connection is opened without SQLite's own
// mutex, so two threads must never use the same Db at the same time; the write mutex and the
// reader leases see to that.
class Db {
public:
    explicit Db(const std::string &path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it must still be
            // closed. The message is copied first because it belongs to that handle; a null handle
            // means there was no memory for one.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StorageError("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode=WAL");
        // Every answered write must survive a crash of the process or of the machine.
        exec(synchronousFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    }
    ~Db() {
        // Statements must be finalized before the close, because sqlite3_close refuses a
        // connection that still has some. The map itself would only be destroyed after this body,
        // which is too late.
        statements_.clear();
        sqlite3_close(db_);
    }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const char *sql) {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StorageError(message);
        }
    }

    // A borrowed use of a cached statement: it binds, steps and reads, and on destruction makes
    // the statement ready for the next use. It doesn't own the statement, so it must not outlive
    // its Db.
    class Stmt {
    public:
        Stmt(sqlite3 *db, sqlite3_stmt *s) : db_(db), s_(s) {}
        // The source is emptied so that only one of the two objects resets the statement.
        Stmt(Stmt &&o) noexcept : db_(o.db_), s_(o.s_) { o.s_ = nullptr; }
        ~Stmt() {
            if (s_) {
                // Without the reset, a SELECT left halfway would keep its read snapshot open.
                // Clearing the bindings keeps old values from leaking into the next use, since a
                // reset alone leaves them in place.
                sqlite3_reset(s_);
                sqlite3_clear_bindings(s_);
            }
        }
        Stmt &bind(int i, std::int64_t v) {
            check(sqlite3_bind_int64(s_, i, v));
            return *this;
        }
        // An int converts equally well to int64 and to double, so without this overload such a
        // call would be ambiguous.
        Stmt &bind(int i, int v) { return bind(i, static_cast<std::int64_t>(v)); }
        Stmt &bind(int i, double v) {
            check(sqlite3_bind_double(s_, i, v));
            return *this;
        }
        Stmt &bind(int i, const std::string &v) {
            // SQLITE_TRANSIENT makes SQLite copy the text at once, so the string may be gone by
            // the time the statement runs.
            check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
            return *this;
        }
        // An empty optional becomes SQL NULL; a filled one goes to the overload for its value
        // type.
        template <typename T> Stmt &bind(int i, const std::optional<T> &v) {
            if (v)
                return bind(i, *v);
            check(sqlite3_bind_null(s_, i));
            return *this;
        }
        // True means a row is ready to read, false that the statement has finished. Everything
        // else, including a busy database or a broken constraint, throws.
        bool step() {
            const int rc = sqlite3_step(s_);
            if (rc == SQLITE_ROW)
                return true;
            if (rc == SQLITE_DONE)
                return false;
            throw StorageError(sqlite3_errmsg(db_));
        }
        void run() {
            while (step()) {
            }
        }
        std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
        double real(int col) const { return sqlite3_column_double(s_, col); }
        bool isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
        // The text is fetched before its length, because fetching may convert the value and change
        // the byte count. NULL comes back as an empty string; use optText where the difference
        // matters.
        std::string text(int col) const {
            const auto *p = sqlite3_column_text(s_, col);
            return p ? std::string(reinterpret_cast<const char *>(p),
                                   static_cast<std::size_t>(sqlite3_column_bytes(s_, col)))
                     : std::string();
        }
        std::optional<std::string> optText(int col) const {
            // The type is tested before the text is read, since SQLite leaves the column type
            // undefined after a conversion.
            if (isNull(col))
                return std::nullopt;
            return text(col);
        }

    private:
        void check(int rc) {
            if (rc != SQLITE_OK)
                throw StorageError(sqlite3_errmsg(db_));
        }
        sqlite3 *db_;
        sqlite3_stmt *s_;
    };

    // Looks up the statement by the address of its SQL and compiles it on first use. The text must
    // therefore live as long as the Db and never change: a reused buffer would return the
    // statement of its earlier content. Uses of the same literal share one statement, so the first
    // Stmt must be gone before the next is prepared.
    Stmt prepare(const char *sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt *s = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
                SQLITE_OK)
                throw StorageError(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
            // The temporary Finalizer is moved into the map and left null, so its destructor
            // finalizes nothing and the map becomes the sole owner.
            it = statements_.emplace(sql, Finalizer{s}).first;
        }
        return Stmt(db_, it->second.s);
    }

private:
    // Finalizes its statement exactly once. The conversion from a plain pointer and the move are
    // what emplace needs.
    struct Finalizer {
        sqlite3_stmt *s;
        Finalizer(sqlite3_stmt *st) : s(st) {}
        Finalizer(Finalizer &&o) noexcept : s(o.s) { o.s = nullptr; }
        ~Finalizer() { sqlite3_finalize(s); }
    };
    sqlite3 *db_ = nullptr;
    std::map<const char *, Finalizer> statements_; // keyed by the literal's address
};

// Gives the first column of the first row, or 0 when there is no row. A NULL also reads as 0,
// which migrate uses for an empty version table.
std::int64_t scalar(Db &db, const char *sql, std::initializer_list<std::int64_t> args) {
    auto s = db.prepare(sql);
    int i = 1;
    for (auto a : args)
        s.bind(i++, a);
    return s.step() ? s.integer(0) : 0;
}

// Sends all writes through writer_ and all queries through leased connections. WAL lets those
// reads go on while a batch is being written, each seeing the last committed state.
class SqliteBackend final : public Backend {
public:
    SqliteBackend(const std::string &path, int readers) : path_(path), writer_(path) {
        // Runs before any reader is opened, so readers only ever meet a finished schema. At least
        // one reader is opened even when the caller asks for zero or fewer.
        migrate();
        for (int i = 0; i < std::max(1, readers); ++i)
            readers_.add(std::make_unique<Db>(path));
    }

    std::string name() const override { return "sqlite"; }

    void apply(const std::vector<WriteOp> &ops) override {
        std::lock_guard lock(writeMutex_);
        // BEGIN IMMEDIATE takes the write lock at the start, so waiting for another writer happens
        // here and not halfway through the batch.
        inTransaction(writer_, "BEGIN IMMEDIATE", [&] {
            for (const auto &op : ops)
                std::visit([this](const auto &o) { write(o); }, op);
        });
    }

    std::vector<RankEntry> ranking(int limit) override {
        auto db = reader();
        // The sort order equals the ranking_order index, so SQLite can read the rows in order and
        // stop at the limit. Keep it in step with the comparison in rankOf, or list and position
        // will disagree. SQLite takes a negative limit as no limit.
        auto s = db->prepare("SELECT install_id, callsign, name, score, stages, accuracy, seconds "
                             "FROM ranking ORDER BY score DESC, score_at, install_id LIMIT ?");
        s.bind(1, limit);
        std::vector<RankEntry> rows;
        while (s.step())
            rows.push_back(entry(s, 0));
        return rows;
    }

    std::optional<std::pair<std::int64_t, RankEntry>> rankOf(const std::string &id) override {
        auto db = reader();
        // The position is one plus the number of rows that sort before this one. With A at 500
        // points since time 10, B at 500 since 20 and C at 400, B has one row ahead and gets 2,
        // while C gets 3.
        auto s = db->prepare(
            "SELECT 1 + (SELECT count(*) FROM ranking o WHERE o.score > r.score OR "
            "(o.score = r.score AND (o.score_at < r.score_at OR (o.score_at = r.score_at AND "
            "o.install_id < r.install_id)))), install_id, callsign, name, score, stages, accuracy, "
            "seconds FROM ranking r WHERE r.install_id = ?");
        s.bind(1, id);
        if (!s.step())
            return std::nullopt;
        return std::pair{s.integer(0), entry(s, 1)};
    }

    std::int64_t rankedCount() override {
        auto db = reader();
        return scalar(*db, "SELECT count(*) FROM ranking", {});
    }

    void check() override {
        auto db = reader();
        scalar(*db, "SELECT 1", {});
    }

    Stats stats(const StatsWindow &w) override;

private:
    // Reads seven columns in the order in which ranking and rankOf select them, starting at column
    // c: 0 for the plain list, 1 where the position comes first.
    static RankEntry entry(const Db::Stmt &s, int c) {
        RankEntry r;
        r.installId = s.text(c);
        r.callsign = s.optText(c + 1);
        r.name = s.optText(c + 2);
        r.score = s.integer(c + 3);
        r.stages = static_cast<int>(s.integer(c + 4));
        if (!s.isNull(c + 5))
            r.accuracy = s.real(c + 5);
        r.seconds = s.integer(c + 6);
        return r;
    }

    // Hold the lease in a variable declared before any statement made from it. Locals are
    // destroyed in reverse order, so the statement is reset while the connection is still leased.
    Pool<Db>::Lease reader() { return readers_.lease(); }

    void migrate() {
        writer_.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        // max() over an empty table gives one row with NULL, so a new database counts as version
        // 0.
        const std::int64_t current = scalar(writer_, "SELECT max(version) FROM schema_version", {});
        if (current > schemaVersion)
            throw StorageError("database schema version " + std::to_string(current) +
                               " is newer than this service");
        if (current < 1) {
            // SQLite can roll back table creation, so the tables and the version row appear
            // together or not at all. A half-made schema would make the next start fail, as these
            // CREATE statements don't tolerate existing tables.
            inTransaction(writer_, "BEGIN IMMEDIATE", [this] {
                writer_.exec(schemaV1);
                writer_.exec("INSERT INTO schema_version (version) VALUES (1)");
            });
        }
    }

    // Updates up to three tables: the latest state of the installation, its activity for the day
    // and, with a callsign, the history of that pair.
    void write(const Ping &p) {
        // min and max keep the time span right when pings arrive out of order: with 100 to 200
        // stored, a ping at 150 changes neither end. Callsign, version and os still take the
        // values of the ping applied last, and a null callsign clears the stored one.
        writer_
            .prepare("INSERT INTO installs (install_id, first_seen, last_seen, callsign, version, "
                     "os) VALUES (?1, ?2, ?2, ?3, ?4, ?5) ON CONFLICT (install_id) DO UPDATE SET "
                     "last_seen = max(last_seen, excluded.last_seen), "
                     "first_seen = min(first_seen, excluded.first_seen), "
                     "callsign = excluded.callsign, version = excluded.version, os = excluded.os")
            .bind(1, p.installId)
            .bind(2, p.at)
            .bind(3, p.callsign)
            .bind(4, p.version)
            .bind(5, p.os)
            .run();
        // The primary key keeps one row per installation and day, so repeated pings on a day count
        // once.
        writer_
            .prepare("INSERT INTO activity (day, install_id) VALUES (?, ?) ON CONFLICT DO NOTHING")
            .bind(1, p.day)
            .bind(2, p.installId)
            .run();
        // Earlier callsigns of an installation keep their rows here even after installs has moved
        // on to another one.
        if (p.callsign)
            writer_
                .prepare(
                    "INSERT INTO callsigns (callsign, install_id, first_seen, last_seen, "
                    "version, os) VALUES (?1, ?2, ?3, ?3, ?4, ?5) ON CONFLICT (callsign, "
                    "install_id) DO UPDATE SET last_seen = max(last_seen, excluded.last_seen), "
                    "first_seen = min(first_seen, excluded.first_seen), "
                    "version = excluded.version, os = excluded.os")
                .bind(1, *p.callsign)
                .bind(2, p.installId)
                .bind(3, p.at)
                .bind(4, p.version)
                .bind(5, p.os)
                .run();
    }
    // Each answer becomes a new row, so one installation can answer more than once.
    void write(const NpsAnswer &a) {
        writer_
            .prepare("INSERT INTO nps (install_id, score, comment, callsign, version, created_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, a.installId)
            .bind(2, a.score)
            .bind(3, a.comment)
            .bind(4, a.callsign)
            .bind(5, a.version)
            .bind(6, a.at)
            .run();
    }
    // The new result replaces the old one even when it is lower. score_at moves only when the
    // score changes: after 5000 at time 100, sending 5000 at 300 keeps score_at 100 and sets
    // updated_at 300, and 6000 at 400 moves both to 400. The right-hand sides all see the row as
    // it was before the update, so the order of the assignments doesn't matter.
    void write(const RankingScore &r) {
        writer_
            .prepare(
                "INSERT INTO ranking (install_id, callsign, name, score, stages, accuracy, "
                "seconds, version, score_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                "?8, ?9, ?9) ON CONFLICT (install_id) DO UPDATE SET callsign = "
                "excluded.callsign, name = excluded.name, stages = excluded.stages, accuracy = "
                "excluded.accuracy, seconds = excluded.seconds, version = excluded.version, "
                "updated_at = excluded.updated_at, score_at = CASE WHEN score = "
                "excluded.score THEN score_at ELSE excluded.score_at END, score = "
                "excluded.score")
            .bind(1, r.installId)
            .bind(2, r.callsign)
            .bind(3, r.name)
            .bind(4, r.score)
            .bind(5, r.stages)
            .bind(6, r.accuracy)
            .bind(7, r.seconds)
            .bind(8, r.version)
            .bind(9, r.at)
            .run();
    }
    void write(const RankingRemoval &r) {
        // Removing an installation that isn't listed deletes nothing and is no error.
        writer_.prepare("DELETE FROM ranking WHERE install_id = ?").bind(1, r.installId).run();
    }
    // The first download of a platform on a day stores 1; later ones add 1 to that row.
    void write(const Download &d) {
        writer_
            .prepare("INSERT INTO downloads (day, platform, count) VALUES (?, ?, 1) "
                     "ON CONFLICT (day, platform) DO UPDATE SET count = count + 1")
            .bind(1, d.day)
            .bind(2, d.platform)
            .run();
    }

    std::string path_;
    // Members are built in this order and destroyed in reverse, so the readers close before the
    // writer does.
    Db writer_;
    std::mutex writeMutex_;
    Pool<Db> readers_;
};

// Fills the report with a series of queries on one leased connection. A plain BEGIN takes no
// snapshot yet; the first SELECT does, and the later ones then see the same state even if a batch
// is committed in between.
Stats SqliteBackend::stats(const StatsWindow &w) {
    auto db = reader();
    // One read transaction, so that every figure comes from the same moment.
    db->exec("BEGIN");
    // Ends the read transaction on every way out, including an exception, so that the connection
    // isn't given back inside one. Errors are swallowed because a destructor must not throw. It
    // stands after the lease and is therefore destroyed before it.
    struct End {
        Db &db;
        ~End() {
            try {
                db.exec("COMMIT");
            } catch (const StorageError &) {
            }
        }
    } end{*db};

    Stats st;
    st.generatedAt = w.now;
    const std::int64_t today = w.today();
    // The series includes today: for a length of 30 and today 100 it runs from 71 to 100.
    const std::int64_t firstDay = today - StatsWindow::seriesDays + 1;
    auto &t = st.totals;
    {
        // DISTINCT skips NULL, so installations without a callsign count as online but not as
        // online callsigns.
        auto s = db->prepare("SELECT count(*), count(DISTINCT callsign) FROM installs "
                             "WHERE last_seen >= ?");
        s.bind(1, w.now - StatsWindow::onlineMs);
        if (s.step()) {
            t.online = s.integer(0);
            t.onlineCallsigns = s.integer(1);
        }
    }
    {
        // A comparison yields 1 or 0, so the sum counts the matches. Over an empty table sum is
        // NULL, hence the coalesce.
        auto s = db->prepare("SELECT count(*), coalesce(sum(first_seen >= ?), 0) FROM installs");
        s.bind(1, w.now - 7 * StatsWindow::dayMs);
        if (s.step()) {
            t.installs = s.integer(0);
            t.new7d = s.integer(1);
        }
    }
    t.callsigns = scalar(*db, "SELECT count(DISTINCT callsign) FROM callsigns", {});
    t.activeToday = scalar(*db, "SELECT count(*) FROM activity WHERE day = ?", {today});
    // Counts calendar days with today included, so for today 100 it takes days 94 to 100. The
    // new7d figure instead looks back seven times 24 hours from now.
    t.active7d =
        scalar(*db, "SELECT count(DISTINCT install_id) FROM activity WHERE day > ?", {today - 7});
    t.active30d =
        scalar(*db, "SELECT count(DISTINCT install_id) FROM activity WHERE day > ?", {today - 30});
    t.downloads = scalar(*db, "SELECT coalesce(sum(count), 0) FROM downloads", {});

    st.series.resize(StatsWindow::seriesDays);
    // Every day gets its entry first, so a day without any rows still appears in the series.
    for (int i = 0; i < StatsWindow::seriesDays; ++i)
        st.series[static_cast<std::size_t>(i)].day = firstDay + i;
    // Turns a day number into its place in the series. The queries have only a lower bound, so a
    // row dated after today must be dropped here; it would otherwise index past the end.
    auto slot = [&](std::int64_t day) -> DaySeries * {
        if (day < firstDay || day > today)
            return nullptr;
        return &st.series[static_cast<std::size_t>(day - firstDay)];
    };
    {
        auto s = db->prepare("SELECT day, count(*) FROM activity WHERE day >= ? GROUP BY day");
        s.bind(1, firstDay);
        while (s.step())
            if (auto *d = slot(s.integer(0)))
                d->active = s.integer(1);
    }
    {
        // Adding the offset before the integer division gives the local day. With an offset of
        // 7200000, a first_seen of 860400000 (23:00 on day 9) becomes 867600000 and falls on day
        // 10.
        auto s = db->prepare("SELECT (first_seen + ?1) / 86400000, count(*) FROM installs "
                             "WHERE first_seen >= ?2 GROUP BY 1");
        s.bind(1, w.offsetMs).bind(2, w.dayStart(firstDay));
        while (s.step())
            if (auto *d = slot(s.integer(0)))
                d->fresh = s.integer(1);
    }
    {
        auto s = db->prepare("SELECT day, sum(count) FROM downloads WHERE day >= ? GROUP BY day");
        s.bind(1, firstDay);
        while (s.step())
            if (auto *d = slot(s.integer(0)))
                d->downloads = s.integer(1);
    }
    // Runs a query whose first column is a label and whose second is a count, keeping the order of
    // the rows. The SQL must be a literal, as prepare caches by address.
    auto labels = [&](const char *sql, std::initializer_list<std::int64_t> args) {
        std::vector<LabelCount> out;
        auto s = db->prepare(sql);
        int i = 1;
        for (auto a : args)
            s.bind(i++, a);
        while (s.step())
            out.push_back({s.text(0), s.integer(1)});
        return out;
    };
    // Installations not seen for 30 days are left out of the version and system counts, but not
    // out of the installs total.
    const std::int64_t inUse = w.now - 30 * StatsWindow::dayMs;
    st.versions = labels("SELECT coalesce(version, '?'), count(*) FROM installs "
                         "WHERE last_seen >= ? GROUP BY 1 ORDER BY 2 DESC, 1",
                         {inUse});
    st.systems = labels("SELECT coalesce(os, 'other'), count(*) FROM installs "
                        "WHERE last_seen >= ? GROUP BY 1 ORDER BY 2 DESC, 1",
                        {inUse});
    st.downloads = labels("SELECT platform, sum(count) FROM downloads GROUP BY platform "
                          "ORDER BY 2 DESC, 1",
                          {});
    {
        // One row per callsign, most recently seen first. The key of the table makes count(*) the
        // number of installations that used it, and the subqueries take version and os from the
        // row seen last.
        auto s = db->prepare(
            "SELECT c.callsign, count(*), min(c.first_seen), max(c.last_seen), "
            "(SELECT version FROM callsigns l WHERE l.callsign = c.callsign "
            " ORDER BY last_seen DESC LIMIT 1), "
            "(SELECT os FROM callsigns l WHERE l.callsign = c.callsign "
            " ORDER BY last_seen DESC LIMIT 1) "
            "FROM callsigns c GROUP BY c.callsign ORDER BY max(c.last_seen) DESC, c.callsign "
            "LIMIT ?");
        s.bind(1, StatsWindow::peopleLimit);
        while (s.step()) {
            Person p;
            p.callsign = s.text(0);
            p.installs = s.integer(1);
            p.firstSeen = s.integer(2);
            p.lastSeen = s.integer(3);
            p.version = s.optText(4);
            p.os = s.optText(5);
            // lastSeen is the maximum over all installations of the callsign, so one active
            // installation is enough.
            p.online = p.lastSeen >= w.now - StatsWindow::onlineMs;
            st.people.push_back(std::move(p));
        }
    }
    {
        // Groups by local month, with milliseconds cut to the seconds strftime expects. The sums
        // are the usual promoter, passive and detractor bands: 9 and up, 7 to 8, 6 and below.
        // Months without answers yield no entry, unlike the daily series.
        auto s = db->prepare(
            "SELECT strftime('%Y-%m', (created_at + ?1) / 1000, 'unixepoch') AS month, count(*), "
            "sum(score >= 9), sum(score BETWEEN 7 AND 8), sum(score <= 6), avg(score) "
            "FROM nps WHERE created_at >= ?2 GROUP BY month ORDER BY month");
        s.bind(1, w.offsetMs).bind(2, w.monthStart(StatsWindow::npsMonths - 1));
        while (s.step())
            st.npsMonths.push_back(
                {s.text(0), s.integer(1), s.integer(2), s.integer(3), s.integer(4), s.real(5)});
    }
    {
        // The id settles the order of answers stored with the same millisecond, newest row first.
        auto s = db->prepare("SELECT score, callsign, created_at, version, comment FROM nps "
                             "ORDER BY created_at DESC, id DESC LIMIT ?");
        s.bind(1, StatsWindow::latestAnswers);
        while (s.step())
            st.npsLatest.push_back({static_cast<int>(s.integer(0)), s.optText(1), s.integer(2),
                                    s.optText(3), s.text(4)});
    }
    return st;
}

} // namespace

// The schema is in place when this returns. A file that can't be opened or has a newer schema
// throws StorageError.
std::unique_ptr<Backend> openSqlite(const std::string &path, int readers) {
    return std::make_unique<SqliteBackend>(path, readers);
}

} // namespace tonikey::service
