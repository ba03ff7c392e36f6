/*
 * Checks the credential helpers one at a time. It covers how each typed character is judged
 * against a field and the field's current length, the messages for a full field, the trimming and
 * upper-casing applied when a field is left, and the login check against stored values. It also
 * covers saving the login file under Env and reading it back. The login cases share no state,
 * since each builds its own EnvConst, and each save test gets a fresh temporary folder from its
 * fixture.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "shell/Credentials.h"

namespace zivozo {
namespace {

using Field = CredentialField;
using Action = TypedAction;

// One row of the table below: the character typed into `field` when the field already holds
// `length` characters, and the action and inserted byte expected back. `name` becomes the test
// name, so it must be unique and made of letters, digits or underscores only.
struct TypedCase {
  const char* name;
  Field field;
  std::size_t length;
  char32_t typed;
  Action action;
  char inserted;
};

class TypedCharacterTest : public ::testing::TestWithParam<TypedCase> {};

// Only the length of the field text reaches JudgeTypedCharacter, never the text itself.
TEST_P(TypedCharacterTest, FollowsTheFieldRules) {
  const TypedCase& c = GetParam();
  const TypedCharacter judged = JudgeTypedCharacter(c.field, c.length, c.typed);
  EXPECT_EQ(judged.action, c.action);
  EXPECT_EQ(judged.inserted, c.inserted);
}

// Below the limit, only ASCII letters and digits are inserted, and a lower-case letter becomes
// upper case in the user name only; blanks, stars, punctuation, Chinese, full-width and control
// characters are discarded. Enter is reported even in an empty field. At length 8 every character
// that would be inserted or discarded is refused instead, Backspace still passes, and Enter
// becomes Discard in both fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedCharacterTest,
    ::testing::Values(TypedCase{"NameDigit", Field::UserName, 0, U'7', Action::Insert, '7'},
                      TypedCase{"NameUpper", Field::UserName, 3, U'Q', Action::Insert, 'Q'},
                      TypedCase{"NameLowerBecomesUpper", Field::UserName, 7, U'a', Action::Insert, 'A'},
                      TypedCase{"NameLowerZ", Field::UserName, 0, U'z', Action::Insert, 'Z'},
                      TypedCase{"PasswordLowerKept", Field::Password, 0, U'a', Action::Insert, 'a'},
                      TypedCase{"PasswordUpper", Field::Password, 7, U'Z', Action::Insert, 'Z'},
                      TypedCase{"Blank", Field::UserName, 0, U' ', Action::Discard, 0},
                      TypedCase{"Star", Field::Password, 0, U'*', Action::Discard, 0},
                      TypedCase{"Punctuation", Field::UserName, 2, U'-', Action::Discard, 0},
                      TypedCase{"ChineseCharacter", Field::UserName, 0, U'中', Action::Discard, 0},
                      TypedCase{"FullWidthLetter", Field::Password, 0, U'Ａ', Action::Discard, 0},
                      TypedCase{"ControlCharacter", Field::Password, 0, U'\x16', Action::Discard, 0},
                      TypedCase{"Escape", Field::UserName, 0, U'\x1b', Action::Discard, 0},
                      TypedCase{"EnterBelowLimit", Field::Password, 7, U'\r', Action::Enter, 0},
                      TypedCase{"EnterInEmptyField", Field::UserName, 0, U'\r', Action::Enter, 0},
                      TypedCase{"BackspaceBelowLimit", Field::UserName, 3, U'\b', Action::Backspace, 0},
                      TypedCase{"FullRefusesDigit", Field::UserName, 8, U'1', Action::Refuse, 0},
                      TypedCase{"FullRefusesBlank", Field::Password, 8, U' ', Action::Refuse, 0},
                      TypedCase{"FullRefusesChinese", Field::Password, 8, U'中', Action::Refuse, 0},
                      TypedCase{"FullPassesBackspace", Field::Password, 8, U'\b', Action::Backspace, 0},
                      TypedCase{"FullEnterDoesNothing", Field::Password, 8, U'\r', Action::Discard, 0},
                      TypedCase{"FullEnterInName", Field::UserName, 8, U'\r', Action::Discard, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CredentialsTest, FullFieldMessages) {
  // Both fields have the limit of 8 used in the table above, but each field has its own wording.
  EXPECT_STREQ(FullFieldMessage(Field::UserName), "使用者名稱至多8位數!");
  EXPECT_STREQ(FullFieldMessage(Field::Password), "使用者密碼只能有8位數!");
}

TEST(CredentialsTest, LeavingAFieldTrimsAndUpperCases) {
  // Only the ends are trimmed, so the inner blank of "a b" survives as "A B"; a text of blanks
  // alone trims to empty.
  EXPECT_EQ(NormalizeCredentialText("  ab1C "), "AB1C");
  EXPECT_EQ(NormalizeCredentialText("a b"), "A B");
  EXPECT_EQ(NormalizeCredentialText(""), "");
  EXPECT_EQ(NormalizeCredentialText("   "), "");
}

struct LoginCase {
  const char* storedName;
  const char* storedPassword;
  const char* name;
  const char* password;
  LoginOutcome outcome;
};

TEST(CredentialsTest, LoginComparesWithTheStoredValuesUpperCased) {
  // The stored values are upper-cased before comparing but the typed ones are not, so stored
  // "pw12" matches typed "PW12" while typed "pw12" fails. Prefixes and swapped name and password
  // are refused. An empty typed name gives NameMissing whatever the password. The "*" pair that
  // missing settings files give matches no typed login.
  const LoginCase cases[] = {
      {"ADMIN", "1234", "ADMIN", "1234", LoginOutcome::Accepted},
      {"boss", "pw12", "BOSS", "PW12", LoginOutcome::Accepted},  // stored lower case still matches
      {"BOSS", "PW12", "BOSS", "pw12", LoginOutcome::Refused},   // the field text is not upper-cased here
      {"BOSS", "PW12", "BOS", "PW12", LoginOutcome::Refused},
      {"BOSS", "PW12", "BOSS", "PW1", LoginOutcome::Refused},
      {"BOSS", "PW12", "PW12", "BOSS", LoginOutcome::Refused},
      {"BOSS", "", "BOSS", "", LoginOutcome::Accepted},  // an empty stored password needs no password
      {"BOSS", "", "BOSS", "X", LoginOutcome::Refused},
      {"BOSS", "PW12", "", "PW12", LoginOutcome::NameMissing},
      {"", "", "", "", LoginOutcome::NameMissing},  // an empty name is never accepted
      {"*", "*", "ADMIN", "1234", LoginOutcome::Refused},
  };
  for (const LoginCase& c : cases) {
    // A fresh EnvConst per case, so only the two stored fields differ from case to case.
    EnvConst settings;
    settings.StoredUserName = c.storedName;
    settings.StoredPassword = c.storedPassword;
    EXPECT_EQ(CheckLogin(settings, c.name, c.password), c.outcome)
        << c.storedName << "/" << c.storedPassword << " vs " << c.name << "/" << c.password;
  }
}

class SaveCredentialsTest : public ::testing::Test {
 protected:
  test::TempDir app_;
};

TEST_F(SaveCredentialsTest, WritesFourLinesThatReadBack) {
  std::filesystem::create_directories(app_ / "Env");  // the file itself is missing: it is created
  // Only the Env folder exists beforehand. The blanks around " BOSS " and "PW12  " are trimmed
  // before writing. The expected bytes have the same shape that the next test builds with
  // test::Big5: a header, two keys and a blank line, each line ended by CR LF.
  SaveLoginCredentials(app_.path(), " BOSS ", "PW12  ");
  EXPECT_EQ(test::ReadBytes(app_ / "Env/IdPass3.ini"),
            "[ENV]\r\n\xA8\xCF\xA5\xCE\xAA\xCC\xA6\x57\xBA\xD9=BOSS\r\n\xA8\xCF\xA5\xCE\xAA\xCC\xB1\x4B\xBD\x58="
            "PW12\r\n\r\n");
  EnvConst settings;
  // Reading the saved file fills the two stored fields, so a save followed by a read gives back
  // the trimmed values.
  ReadLoginCredentials(app_ / "Env/IdPass3.ini", settings);
  EXPECT_EQ(settings.StoredUserName, "BOSS");
  EXPECT_EQ(settings.StoredPassword, "PW12");
}

TEST_F(SaveCredentialsTest, ReplacesTheWholeFile) {
  // The old file has old values and an extra key. After the save only the header and the two keys
  // remain, so nothing of the old content is kept. An empty password is written as an empty value,
  // not left out.
  test::WriteBytes(app_ / "Env/IdPass3.ini",
                   test::Big5("[ENV]\r\n使用者名稱=OLDNAME\r\n使用者密碼=OLDPASS\r\n備註=x\r\n\r\n"));
  SaveLoginCredentials(app_.path(), "N", "");
  EXPECT_EQ(test::ReadBytes(app_ / "Env/IdPass3.ini"), test::Big5("[ENV]\r\n使用者名稱=N\r\n使用者密碼=\r\n\r\n"));
}

TEST_F(SaveCredentialsTest, MissingEnvFolderFailsNamingTheFile) {
  // Without the Env folder the save fails with FileNotFound, the description names the file, and
  // the folder is not created on the way.
  try {
    SaveLoginCredentials(app_.path(), "BOSS", "PW12");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), fail::FileNotFound);
    EXPECT_NE(f.description().find("IdPass3.ini"), std::string::npos) << f.description();
  }
  EXPECT_FALSE(std::filesystem::exists(app_ / "Env"));
}

}  // namespace
}  // namespace zivozo
