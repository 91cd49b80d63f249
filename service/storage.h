#pragma once

// The service's storage, behind one interface with an SQLite and a PostgreSQL backend. Writes are
// applied in batches, one transaction each, by the WriteQueue; reads run on the caller's thread.

#include "records.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tonikey::service {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Applies every operation in one transaction; throws StorageError and applies none on failure.
    virtual void apply(const std::vector<WriteOp> &ops) = 0;
    // The public list, best first: higher score, then whoever reached that score first, then the
    // installation identifier, so that equal scores keep a stable order.
    virtual std::vector<RankEntry> ranking(int limit) = 0;
    // The position (from 1) and row of an installation, when it is in the list.
    virtual std::optional<std::pair<std::int64_t, RankEntry>> rankOf(const std::string &id) = 0;
    virtual std::int64_t rankedCount() = 0;
    virtual Stats stats(const StatsWindow &window) = 0;
    virtual void check() = 0; // throws when the database cannot be reached
    virtual std::string name() const = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://...").
std::unique_ptr<Backend> openBackend(const std::string &database, int readers);

std::unique_ptr<Backend> openSqlite(const std::string &path, int readers);
std::unique_ptr<Backend> openPostgres(const std::string &conninfo, int connections);

} // namespace tonikey::service
