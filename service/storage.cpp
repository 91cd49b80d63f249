/*
 * Picks the backend by the prefix of the database string: for SQLite the prefix is cut off and the
 * rest is the file path, while a PostgreSQL address is passed on whole.
 */
#include "storage.h"

namespace tonikey::service {

std::unique_ptr<Backend> openBackend(const std::string &database, int readers) {
    if (database.rfind("sqlite:", 0) == 0) {
        const std::string path = database.substr(7);
        if (path.empty())
            throw StorageError("sqlite: needs a file path");
        return openSqlite(path, readers);
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return openPostgres(database, readers);
    throw StorageError("unknown database '" + database + "': use sqlite:PATH or postgresql://...");
}

} // namespace tonikey::service
