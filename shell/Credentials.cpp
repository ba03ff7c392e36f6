/*
 * Implements the credential rules the two windows share: judging each typed character, the
 * full-field messages, normalising field text, the login comparison and the writing of
 * IdPass3.ini.
 */
#include "shell/Credentials.h"

#include <vector>

#include "common/AppPaths.h"
#include "common/FileIo.h"
#include "common/NumberText.h"

namespace zivozo {
namespace {

// Only the bytes a-z are upper-cased; every other byte, including those of multibyte characters,
// stays as it is.
std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

TypedCharacter JudgeTypedCharacter(CredentialField field, std::size_t length, char32_t typed) {
  if (typed == U'\b') return {TypedAction::Backspace};
  // The full-field check comes before Enter. At 8 characters Enter is discarded instead of acted
  // on, while any other key except Backspace is refused with the message.
  if (length >= kCredentialMaxLength) return {typed == U'\r' ? TypedAction::Discard : TypedAction::Refuse};
  if (typed == U'\r') return {TypedAction::Enter};
  if ((typed >= U'0' && typed <= U'9') || (typed >= U'A' && typed <= U'Z')) {
    return {TypedAction::Insert, static_cast<char>(typed)};
  }
  if (typed >= U'a' && typed <= U'z') {
    // Lower-case letters are upper-cased only in the user name; in the password they go in as
    // typed.
    const char32_t shown = field == CredentialField::UserName ? typed - U'a' + U'A' : typed;
    return {TypedAction::Insert, static_cast<char>(shown)};
  }
  return {TypedAction::Discard};
}

const char* FullFieldMessage(CredentialField field) {
  return field == CredentialField::UserName ? "使用者名稱至多8位數!" : "使用者密碼只能有8位數!";
}

std::string NormalizeCredentialText(std::string_view text) { return AsciiUpper(TrimBlanks(text)); }

LoginOutcome CheckLogin(const EnvConst& settings, std::string_view name, std::string_view password) {
  if (name.empty()) return LoginOutcome::NameMissing;
  // Only the stored values are upper-cased, and the typed texts are compared unchanged. A stored
  // "abc" therefore matches only a typed "ABC".
  if (password != AsciiUpper(settings.StoredPassword) || name != AsciiUpper(settings.StoredUserName)) {
    return LoginOutcome::Refused;
  }
  return LoginOutcome::Accepted;
}

void SaveLoginCredentials(const std::filesystem::path& appDir, std::string_view name, std::string_view password) {
  // Both values are trimmed but not upper-cased before they are written.
  const std::vector<std::string> lines = {"[ENV]", "使用者名稱=" + std::string(TrimBlanks(name)),
                                          "使用者密碼=" + std::string(TrimBlanks(password)), ""};
  WriteFileAtomically(AppPaths{appDir}.idPassIni(), EncodeLines(lines));
}

}  // namespace zivozo
