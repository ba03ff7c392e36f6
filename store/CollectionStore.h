#pragma once
// The collection store: the local database that holds the notes of one
// conversion run, from an import to the writing of the diskette.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zivozo {

// One row of table schmoney, every value a text.
struct CollectionItem {
  std::string a1;   // note number
  std::string a2;   // due date, YYYMMDD in the Republic era
  std::string a3;   // payer account, 14 digits
  std::string a4;   // amount in whole units, up to 12 digits
  std::string a5;   // the two decimal digits of the amount
  std::string a6;   // paying bank code, 7 digits
  std::string a7;   // collector account, 14 digits
  std::string a18;  // remarks

  bool operator==(const CollectionItem&) const = default;
};

// How a connection shares the database file with other connections.
enum class StoreAccess {
  Shared,  // other connections may read and write beside this one
  // Only for a caller that holds the application folder's lock, so that no
  // other run can use the store: the connection keeps the file locked from
  // its first change until it is closed, and each row committed on its own
  // then costs no lock calls. Any other connection to the file, in this
  // process too, waits and fails while this one is open.
  Exclusive,
};

class CollectionStore {
 public:
  // Opens the existing database file at `path`; never creates one. The file
  // is first opened read-only and must be a database holding schmoney with
  // the store's columns; only then is it opened for writing and set to its
  // journal mode, so a file that fails the check is left byte for byte as it
  // was. A missing file throws Failure(fail::DatabaseMissing), a database
  // without the table Failure(fail::TableMissing), anything else that is no
  // usable database Failure with the engine's number and description.
  static CollectionStore Open(const std::filesystem::path& path, StoreAccess access = StoreAccess::Shared);

  // Creates a new, empty database file with the store's tables (used when an
  // installation is laid out). Throws Failure if the file exists or cannot be made.
  static void Create(const std::filesystem::path& path);

  CollectionStore(CollectionStore&&) noexcept;
  CollectionStore& operator=(CollectionStore&&) noexcept;
  ~CollectionStore();

  // Empties schmoney and, when asked, PAYNOF as well.
  void ClearCollectionItems(bool includePaynof);

  // Adds one row, committed on its own. Values are bound as parameters, so any
  // text (apostrophes included) is stored exactly as given.
  void InsertCollectionItem(const CollectionItem& item);

  // The first `count` rows in insertion order. Fewer rows stored than asked
  // for throws Failure(fail::NoCurrentRecord) naming both numbers.
  std::vector<CollectionItem> ReadCollectionItems(std::size_t count);

  // Hands the first `count` rows in insertion order to `visit` one at a time,
  // holding only the current row, and fails as ReadCollectionItems does when
  // fewer are stored (after handing over those there are).
  void ForEachCollectionItem(std::size_t count, const std::function<void(const CollectionItem&)>& visit);

  // Number of rows in schmoney.
  std::size_t CountCollectionItems();

 private:
  explicit CollectionStore(sqlite3* db);
  void Execute(const char* sql);
  [[noreturn]] void ThrowEngineFailure(const std::string& what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace zivozo
