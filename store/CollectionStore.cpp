/*
 * Keeps the collection items in an SQLite file. Open checks through a read-only connection that
 * the file holds schmoney, then reopens it read-write in WAL mode; Create writes a new file with
 * both tables. An open store owns its connection and a lazily prepared insert statement, released
 * by the destructor or handed over by a move. Inserts commit row by row, reads go in rowid order,
 * and engine failures are thrown as a Failure numbered by SQLite's result code.
 */
#include "store/CollectionStore.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

#include "common/AppPaths.h"
#include "common/Failure.h"
#include "store/EngineError.h"

namespace zivozo {
namespace {

// Only Create runs this, so Open never adds tables to an existing file; of schmoney's a1 to a18
// the store reads and writes a1 to a7 and a18.
constexpr const char* kSchema =
    "CREATE TABLE schmoney ("
    "a1 TEXT, a2 TEXT, a3 TEXT, a4 TEXT, a5 TEXT, a6 TEXT, a7 TEXT, a8 TEXT, a9 TEXT,"
    "a10 TEXT, a11 TEXT, a12 TEXT, a13 TEXT, a14 TEXT, a15 TEXT, a16 TEXT, a17 TEXT, a18 TEXT);"
    "CREATE TABLE PAYNOF (a1 TEXT, a2 TEXT, a3 TEXT, a4 TEXT);";

// Finalizes its statement on every way out of the scope, a throw included; finalizing null does
// nothing.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// A NULL column gives an empty string; the byte count is read after the text pointer, so the
// length matches that text.
std::string Column(sqlite3_stmt* stmt, int index) {
  const unsigned char* text = sqlite3_column_text(stmt, index);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, index)))
              : std::string();
}

sqlite3* OpenConnection(const std::filesystem::path& path, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(PathToUtf8(path).c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A handle can exist even when opening fails, so the message and extended code are read from
    // it before it is closed; with no handle only rc is left.
    std::string message = EngineErrorText(db);
    int number = db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close(db);
    throw Failure(number, "無法開啟資料庫「" + PathToUtf8(path) + "」：" + message);
  }
  // From here every errcode is the extended one, and a busy file is retried for up to 5000 ms
  // before an operation fails as busy.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  return db;
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

// Makes sure, through a read-only connection that cannot change the file,
// that it is a database holding schmoney with the store's columns.
void CheckIsStore(const std::filesystem::path& path) {
  Connection connection{OpenConnection(path, SQLITE_OPEN_READONLY)};
  const std::string name = "「" + PathToUtf8(path) + "」";
  Statement table;
  int rc = sqlite3_prepare_v2(connection.db,
                              "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schmoney' COLLATE NOCASE",
                              -1, &table.stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(table.stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    const int number = sqlite3_extended_errcode(connection.db);
    // The low byte of an extended code is its primary code, so any form of SQLITE_NOTADB reads as
    // a file that is not a database.
    const std::string reason = (number & 0xFF) == SQLITE_NOTADB ? "檔案不是資料庫" : EngineErrorText(connection.db);
    throw Failure(number, "資料庫" + name + "無法使用：" + reason);
  }
  // Done with no row means there is no table of that name in any letter case.
  if (rc == SQLITE_DONE) throw Failure(fail::TableMissing, "資料庫" + name + "無法使用：其中沒有資料表 schmoney");
  Statement columns;
  // Preparing with LIMIT 0 checks that the eight columns used here exist without reading a row;
  // the other columns are not checked.
  if (sqlite3_prepare_v2(connection.db, "SELECT a1, a2, a3, a4, a5, a6, a7, a18 FROM schmoney LIMIT 0", -1,
                         &columns.stmt, nullptr) != SQLITE_OK) {
    throw Failure(fail::TableMissing,
                  "資料庫" + name + "無法使用：資料表 schmoney 缺少欄位（" + sqlite3_errmsg(connection.db) + "）");
  }
}

}  // namespace

CollectionStore::CollectionStore(sqlite3* db) : db_(db) {}

CollectionStore::CollectionStore(CollectionStore&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), insert_(std::exchange(other.insert_, nullptr)) {}

CollectionStore& CollectionStore::operator=(CollectionStore&& other) noexcept {
  if (this != &other) {
    // Running the destructor first releases this store's own statement and connection before the
    // other's are taken over.
    this->~CollectionStore();
    db_ = std::exchange(other.db_, nullptr);
    insert_ = std::exchange(other.insert_, nullptr);
  }
  return *this;
}

CollectionStore::~CollectionStore() {
  sqlite3_finalize(insert_);
  sqlite3_close_v2(db_);
}

CollectionStore CollectionStore::Open(const std::filesystem::path& path, StoreAccess access) {
  std::error_code ec;
  // With the error-code overload a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    throw Failure(fail::DatabaseMissing, "找不到資料庫檔案「" + PathToUtf8(path) + "」");
  }
  CheckIsStore(path);
  // From here the store owns the connection, so a throw below closes it through the destructor.
  CollectionStore store(OpenConnection(path, SQLITE_OPEN_READWRITE));
  // Each insert is committed on its own; WAL with synchronous NORMAL makes such
  // a commit cheap (no flush to disk per row) while a committed row still
  // survives a crash of the program.
  if (sqlite3_exec(store.db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    store.ThrowEngineFailure("資料庫「" + PathToUtf8(path) + "」無法使用");
  }
  // Taken once WAL is in use, so the shared index beside the file is still
  // the one every connection uses and goes away with the WAL when this
  // connection closes; in this mode its per-commit locks are skipped.
  if (access == StoreAccess::Exclusive) store.Execute("PRAGMA locking_mode=EXCLUSIVE;");
  return store;
}

void CollectionStore::Create(const std::filesystem::path& path) {
  std::error_code ec;
  // An existing file is never replaced; an error while checking reads as absent and leaves the
  // decision to the open.
  if (std::filesystem::exists(path, ec)) {
    throw Failure(fail::PathFileAccess, "資料庫檔案「" + PathToUtf8(path) + "」已存在");
  }
  CollectionStore store(OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  store.Execute(kSchema);
  // WAL mode is kept in the file itself, so it stays set after this connection closes.
  store.Execute("PRAGMA journal_mode=WAL;");
}

void CollectionStore::Execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw Failure(sqlite3_extended_errcode(db_), "資料庫作業失敗：" + EngineErrorText(db_));
  }
}

void CollectionStore::ThrowEngineFailure(const std::string& what) {
  throw Failure(sqlite3_extended_errcode(db_), what + "：" + EngineErrorText(db_));
}

void CollectionStore::ClearCollectionItems(bool includePaynof) {
  Execute("DELETE FROM schmoney;");
  // Each delete commits on its own, so a failure in the second leaves schmoney already empty.
  if (includePaynof) Execute("DELETE FROM PAYNOF;");
}

void CollectionStore::InsertCollectionItem(const CollectionItem& item) {
  // Prepared on the first insert and kept, marked persistent, until the destructor finalizes it.
  if (!insert_ &&
      sqlite3_prepare_v3(db_, "INSERT INTO schmoney(a1, a2, a3, a4, a5, a6, a7, a18) VALUES (?,?,?,?,?,?,?,?)", -1,
                         SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) != SQLITE_OK) {
    ThrowEngineFailure("無法新增資料");
  }
  const std::string* values[] = {&item.a1, &item.a2, &item.a3, &item.a4, &item.a5, &item.a6, &item.a7, &item.a18};
  for (int i = 0; i < 8; ++i) {
    // SQLITE_STATIC binds point into item's strings without copying, so they must live until the
    // step below; the bindings are cleared before returning.
    sqlite3_bind_text(insert_, i + 1, values[i]->data(), static_cast<int>(values[i]->size()), SQLITE_STATIC);
  }
  // Outside an explicit transaction the statement is a transaction of its own.
  int rc = sqlite3_step(insert_);
  // Reset and cleared even after a failed step, so the next call can run the statement again and
  // no binding points at a freed string.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE) ThrowEngineFailure("無法新增資料");
}

// Reserved for count rows; fewer rows in the store make the call throw instead of returning a
// short list.
std::vector<CollectionItem> CollectionStore::ReadCollectionItems(std::size_t count) {
  std::vector<CollectionItem> items;
  items.reserve(count);
  ForEachCollectionItem(count, [&](const CollectionItem& item) { items.push_back(item); });
  return items;
}

void CollectionStore::ForEachCollectionItem(std::size_t count,
                                            const std::function<void(const CollectionItem&)>& visit) {
  Statement query;
  if (sqlite3_prepare_v2(db_, "SELECT a1, a2, a3, a4, a5, a6, a7, a18 FROM schmoney ORDER BY rowid LIMIT ?", -1,
                         &query.stmt, nullptr) != SQLITE_OK) {
    ThrowEngineFailure("無法讀取資料");
  }
  // The limit reads at most count rows; for example count 10 over 7 stored rows visits 7 items and
  // then throws below.
  sqlite3_bind_int64(query.stmt, 1, static_cast<sqlite3_int64>(count));
  std::size_t read = 0;
  // One item is reused for every row, so visit must copy anything it keeps beyond its call.
  CollectionItem item;
  int rc;
  while ((rc = sqlite3_step(query.stmt)) == SQLITE_ROW) {
    item = {Column(query.stmt, 0), Column(query.stmt, 1), Column(query.stmt, 2), Column(query.stmt, 3),
            Column(query.stmt, 4), Column(query.stmt, 5), Column(query.stmt, 6), Column(query.stmt, 7)};
    visit(item);
    ++read;
  }
  if (rc != SQLITE_DONE) ThrowEngineFailure("無法讀取資料");
  if (read < count) {
    throw Failure(fail::NoCurrentRecord,
                  "資料庫中只有 " + std::to_string(read) + " 筆資料，少於應有的 " + std::to_string(count) + " 筆");
  }
}

std::size_t CollectionStore::CountCollectionItems() {
  Statement query;
  if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM schmoney", -1, &query.stmt, nullptr) != SQLITE_OK ||
      sqlite3_step(query.stmt) != SQLITE_ROW) {
    ThrowEngineFailure("無法讀取資料");
  }
  return static_cast<std::size_t>(sqlite3_column_int64(query.stmt, 0));
}

}  // namespace zivozo
