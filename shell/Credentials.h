#pragma once
// What the login window and the password change share: the input rules of
// their two fields, the login's comparison and the writing of the credentials
// file IdPass3.ini.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/EnvConst.h"

namespace zivozo {

// Message titles and texts of the two windows.
inline constexpr const char* kLoginTitle = "使用者登入系統";
inline constexpr const char* kChangeTitle = "更改密碼";
inline constexpr const char* kNameMissingText = "請輸入使用者名稱!";
inline constexpr const char* kPasswordMissingText = "請輸入使用者密碼!";
inline constexpr const char* kLoginRefusedText = "使用者登入錯誤！";
inline constexpr const char* kCredentialsSavedText = "修改成功 ! 下次請用新名稱密碼 !";

enum class CredentialField { UserName, Password };

// The most characters either field holds.
inline constexpr std::size_t kCredentialMaxLength = 8;

// What becomes of one character typed into a field.
enum class TypedAction {
  Insert,     // `inserted` goes into the field at the cursor
  Backspace,  // the field's own Backspace editing
  Enter,      // the field's Enter action: on to the password, or log in / save
  Discard,    // dropped without a message
  Refuse,     // dropped, and the field's full-field message is shown
};

struct TypedCharacter {
  TypedAction action;
  char inserted = 0;  // for Insert: the character that goes in
};

// Judges the character `typed` ('\r' for Enter, '\b' for Backspace, any other
// control character for a control key) typed into `field` while it holds
// `length` characters. A full field refuses every character but Enter and
// Backspace (Enter then does nothing more). Below the limit digits and A-Z are
// taken, a-z are taken upper-cased in the user name and as typed in the
// password, and everything else is discarded.
TypedCharacter JudgeTypedCharacter(CredentialField field, std::size_t length, char32_t typed);

// The message shown when a full field refuses a character.
const char* FullFieldMessage(CredentialField field);

// The text without leading and trailing blanks, in upper case: what a field
// holds after it loses the focus.
std::string NormalizeCredentialText(std::string_view text);

enum class LoginOutcome { NameMissing, Refused, Accepted };

// The login's decision on the two field texts as they stand: the name must not
// be empty, and both texts must equal the stored values upper-cased, exactly
// (the texts themselves are not changed here). The password may be empty when
// the stored one is.
LoginOutcome CheckLogin(const EnvConst& settings, std::string_view name, std::string_view password);

// Replaces IdPass3.ini of the application folder whole and safely with "[ENV]",
// "使用者名稱=" name, "使用者密碼=" password (both without leading and trailing
// blanks) and an empty line, in code page 950 with CR LF. A failure leaves the
// earlier file as it was and throws Failure naming the file and the reason.
void SaveLoginCredentials(const std::filesystem::path& appDir, std::string_view name, std::string_view password);

}  // namespace zivozo
