#include "tests/support/test_support.h"
#include "base/password.h"

#include <QElapsedTimer>

TEST(Password, HashAndVerify)
{
    const QString pw = QStringLiteral("ｐａｓｓ＇１２３密码");
    const QString h1 = hashPassword(pw);
    const QString h2 = hashPassword(pw);
    EXPECT_EQ(h1.size(), 32);            // fits the varchar(32) password columns
    EXPECT_TRUE(h1.startsWith('$'));
    EXPECT_NE(h1, h2);                   // fresh salt each time
    EXPECT_FALSE(h1.contains(pw));
    EXPECT_TRUE(verifyPassword(pw, h1));
    EXPECT_TRUE(verifyPassword(pw, h2));
    EXPECT_TRUE(passwordIsSet(h1));

    const struct { const char *text; bool ok; } tries[] = {
        {"", false}, {"ｐａｓｓ＇１２３", false}, {"ｐａｓｓ＇１２３密码 ", false}, {"PASS'123密码", false},
    };
    for (const auto &t : tries) EXPECT_EQ(verifyPassword(QString::fromUtf8(t.text), h1), t.ok) << t.text;
}

TEST(Password, EmptyMeansNoPasswordSet)
{
    EXPECT_EQ(hashPassword(QString()), QString());
    EXPECT_EQ(hashPassword(QStringLiteral("")), QString());
    EXPECT_FALSE(passwordIsSet(QString()));
    EXPECT_TRUE(verifyPassword(QString(), QString()));
    EXPECT_FALSE(verifyPassword(QStringLiteral("x"), QString()));
}

TEST(Password, MalformedStoredValuesNeverMatch)
{
    const QString h = hashPassword(QStringLiteral("abc"));
    // A plain-text value in the column is not accepted as the password, nor
    // is a damaged hash.
    for (const QString &stored : {QStringLiteral("abc"), h.left(31), h + 'x', QString(h).replace(0, 1, '#'),
                                  QString(h).replace(5, 1, '*'), QString(32, '$')})
        EXPECT_FALSE(verifyPassword(QStringLiteral("abc"), stored)) << stored.toStdString();
    // A changed hash character rejects the right password.
    QString flipped = h;
    flipped[31] = flipped[31] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(verifyPassword(QStringLiteral("abc"), flipped));
}

TEST(Password, SlowButUsableAtLogin)
{
    QElapsedTimer t;
    t.start();
    const QString h = hashPassword(QStringLiteral("abc"));
    const qint64 ms = t.elapsed();
    EXPECT_TRUE(verifyPassword(QStringLiteral("abc"), h));
    EXPECT_LT(ms, 2000);
    std::printf("hash: %lld ms\n", static_cast<long long>(ms));
}
