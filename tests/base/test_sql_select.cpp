// A list read whole: a text repeated down a column is shared between rows,
// so every cell must still read back exactly as stored, whatever came before
// it in the column (the same text, a longer or shorter one, none, a number).
#include "base/sql_conn.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SqlSelect, EveryCellReadsBackAsStoredWhateverTheRowBeforeHeld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Connection c(QStringLiteral("select-test"));
    c.open(dir.filePath(QStringLiteral("book.mdb")), true);
    c.execScript(QStringLiteral("create table t (id integer primary key, v)"));
    const QList<QVariant> stored = {QStringLiteral("ab"), QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("ab"),
                                    QVariant(),           QStringLiteral("ab"), QString(QLatin1String("")), QString(QLatin1String("")),
                                    QStringLiteral("电子"), QStringLiteral("电子血压计"), qlonglong(5), QStringLiteral("5"),
                                    2.5,                  QStringLiteral("5"), QStringLiteral("a\0b"), QStringLiteral("a")};
    for (const QVariant &v : stored) c.exec(QStringLiteral("insert into t (v) values (?)"), {v});
    const ResultSet rs = c.select(QStringLiteral("select v from t order by id"));
    ASSERT_EQ(rs.rowCount(), stored.size());
    for (int r = 0; r < rs.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const QVariant got = rs.value(r, 0);
        EXPECT_EQ(got.isNull(), stored[r].isNull());
        EXPECT_EQ(got.typeId(), stored[r].isNull() ? got.typeId() : stored[r].typeId());
        EXPECT_EQ(got.toString(), stored[r].toString());
    }
    c.close();
}

} // namespace
