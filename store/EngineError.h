#pragma once
// The database engine's failures in the program's own language.
#include <string>

struct sqlite3;

namespace zivozo {

// What the last failed call on connection `db` met, in Chinese: a full disk,
// a read-only file or folder, no access, a file in use, a failing drive, a file
// that is no database or a damaged one; the operating system's error where the
// engine passes it on. Other failures keep the engine's own text.
std::string EngineErrorText(sqlite3* db);

}  // namespace zivozo
