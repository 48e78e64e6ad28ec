#include "tests/support/test_support.h"
#include "base/password.h"


TEST(Password, HashAndVerify)
{
    const QString pw = QStringLiteral("ｐａｓｓ＇１２３密码");
    const QString h1 = hashPassword(pw);
    const QString h2 = hashPassword(pw);
    EXPECT_TRUE(h1.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(h1, h2); // fresh salt each time
    EXPECT_FALSE(h1.contains(pw));
    EXPECT_TRUE(verifyPassword(pw, h1));
    EXPECT_TRUE(verifyPassword(pw, h2));
    EXPECT_FALSE(checkPassword(pw, h1).rehash);
    EXPECT_TRUE(passwordIsSet(h1));

    const struct { const char *text; bool ok; } tries[] = {
        {"", false}, {"ｐａｓｓ＇１２３", false}, {" ｐａｓｓ＇１２３密码 ", true}, {"PASS'123密码", false},
    };
    for (const auto &t : tries) EXPECT_EQ(verifyPassword(QString::fromUtf8(t.text), h1), t.ok) << t.text;
}

// The password is the text as typed, only the blanks around it dropped: no
// character is replaced or removed before it is hashed.
TEST(Password, TheTypedTextIsThePassword)
{
    const struct { const char *stored, *typed; bool ok; } cases[] = {
        {"Se^cr`et!", "Se^cr`et!", true},  {"Se^cr`et!", "Secret!", false}, {"Se^cr`et!", "Secret！", false},
        {"a(b)+c-d/e", "a(b)+c-d/e", true}, {"a(b)+c-d/e", "a（b）＋c－d／e", false},
        {"two words", " two words ", true}, {"two words", "twowords", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(verifyPassword(QString::fromUtf8(c.typed), hashPassword(QString::fromUtf8(c.stored))), c.ok)
            << c.stored << " / " << c.typed;
}

// Hashes of the older form (over the sqlSafeName form of the text) still
// match, and ask to be rewritten.
TEST(Password, OlderHashesMatchOnceAndAskForTheRewrite)
{
    const QString old = legacyPasswordHash(QStringLiteral("Se^cr`et!"));
    ASSERT_EQ(old.size(), 32);
    const PasswordCheck c = checkPassword(QStringLiteral("Se^cr`et!"), old);
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.rehash);
    EXPECT_FALSE(verifyPassword(QStringLiteral("other"), old));
    const QString renewed = hashPassword(QStringLiteral("Se^cr`et!"));
    EXPECT_FALSE(verifyPassword(QStringLiteral("Secret!"), renewed));
}

TEST(Password, EmptyMeansNoPasswordSet)
{
    EXPECT_EQ(hashPassword(QString()), QString());
    EXPECT_EQ(hashPassword(QStringLiteral("   ")), QString());
    EXPECT_FALSE(passwordIsSet(QString()));
    EXPECT_TRUE(verifyPassword(QString(), QString()));
    EXPECT_TRUE(verifyPassword(QStringLiteral("  "), QString()));
    EXPECT_FALSE(verifyPassword(QStringLiteral("x"), QString()));
}

TEST(Password, MalformedStoredValuesNeverMatch)
{
    const QString h = hashPassword(QStringLiteral("abc"));
    const QString old = legacyPasswordHash(QStringLiteral("abc"));
    // A plain-text value in the column is not accepted as the password, nor
    // is a damaged hash of either form.
    for (const QString &stored : {QStringLiteral("abc"), h.left(h.size() - 1), h + 'x', QString(h).replace(1, 1, '#'),
                                  old.left(31), old + 'x', QString(old).replace(5, 1, '*'), QString(32, '$')})
        EXPECT_FALSE(verifyPassword(QStringLiteral("abc"), stored)) << stored.toStdString();
    QString flipped = h;
    flipped[h.size() - 2] = flipped[h.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(verifyPassword(QStringLiteral("abc"), flipped));
}

// What a sign-in costs is measured in bench/admin (BM_PasswordHash and
// BM_PasswordCheck); here only the stored hash's parameters are held: the
// interactive cost of argon2id (64 MiB, two passes), and they are part of
// what the hash proves.
TEST(Password, StoredHashCarriesTheInteractiveCost)
{
    const QString h = hashPassword(QStringLiteral("abc"));
    EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << h.toStdString();
    EXPECT_TRUE(verifyPassword(QStringLiteral("abc"), h));
    QString cheaper = h;
    cheaper.replace(QLatin1String("t=2,"), QLatin1String("t=1,"));
    const PasswordCheck c = checkPassword(QStringLiteral("abc"), cheaper);
    EXPECT_FALSE(c.ok);
}
