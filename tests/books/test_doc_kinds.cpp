// The document kinds: every table and column a kind names exists in the
// schema, prefixes are unique, and the template rule follows the operator's
// price rights.
#include "tests/support/test_support.h"
#include "books/doc_kinds.h"
#include "books/login_state.h"
#include "books/data_module.h"

#include <QSet>
#include <algorithm>

namespace {

class DocKindsTest : public SchemaDbTest {
protected:
    QSet<QString> columnsOf(const QString &table)
    {
        QSet<QString> out;
        const ResultSet rs = openSelect(QStringLiteral("select name from pragma_table_info(?)"), {table});
        for (int i = 0; i < rs.rowCount(); ++i) out.insert(rs.text(i, 0));
        return out;
    }
};

} // namespace

TEST_F(DocKindsTest, EveryNamedTableAndColumnExists)
{
    QSet<QString> prefixes;
    int n = 0;
    for (const DocKind &k : docKinds()) {
        ++n;
        const QString prefix = QString::fromLatin1(k.prefix);
        SCOPED_TRACE(prefix.toStdString());
        EXPECT_EQ(prefix.size(), 2);
        EXPECT_FALSE(prefixes.contains(prefix)) << "twice";
        prefixes.insert(prefix);
        EXPECT_EQ(docKind(prefix), &k);
        EXPECT_EQ(docKindOf(prefix + QStringLiteral("24063010001")), &k);

        const QSet<QString> header = columnsOf(QString::fromLatin1(k.header));
        ASSERT_FALSE(header.isEmpty()) << k.header;
        for (const char *c : {k.number, k.date, k.status, k.checker, k.chkrq, k.partner})
            if (*c) EXPECT_TRUE(header.contains(QString::fromLatin1(c))) << k.header << "." << c;
        if (*k.lines) {
            const QSet<QString> lines = columnsOf(QString::fromLatin1(k.lines));
            ASSERT_FALSE(lines.isEmpty()) << k.lines;
            EXPECT_TRUE(lines.contains(QStringLiteral("gl_djh")));
            // The kinds are the one list of marked line tables: the table
            // carries the mark exactly when its kinds say so, and the
            // index on it is made with the schema.
            EXPECT_EQ(lines.contains(QStringLiteral("a_owner")), k.markedLines) << k.lines;
            const bool listed = std::any_of(markedLineTables().begin(), markedLineTables().end(),
                                            [&](const MarkedLineTable &t) { return qstrcmp(t.lines, k.lines) == 0; });
            EXPECT_EQ(listed, k.markedLines) << k.lines;
            EXPECT_EQ(queryScalar(QStringLiteral("select count(*) from sqlite_master where type='index' and tbl_name=? and sql like ?"),
                                  {QString::fromLatin1(k.lines), QStringLiteral("%a_owner is not null%")})
                          .toInt(),
                      k.markedLines ? 1 : 0)
                << k.lines;
        }
        // What the sufficiency check sums is a quantity of the line table.
        if (k.checksStock) {
            EXPECT_TRUE(k.shortVerb);
            EXPECT_NO_THROW(openSelect(QStringLiteral("select sum(%1) from %2").arg(lineBaseQtySql(k),
                                                                                    QString::fromLatin1(k.lines))));
            // The row names the base quantity wherever the lines keep one,
            // and its quantity and factor read on the lines.
            EXPECT_EQ(lineBaseColumn(k), lineColumnIf(k, "zsl"));
            EXPECT_NO_THROW(openSelect(QStringLiteral("select sum(%1),sum(%2) from %3")
                                           .arg(lineQtyColumn(k), lineFactorSql(k), QString::fromLatin1(k.lines))));
        }
        if (k.posts(StockLedger) && *k.flag) EXPECT_EQ(QString::fromLatin1(k.flag), prefix.toLower());
        if (k.cancel != DocCancel::None) EXPECT_TRUE(*k.module && k.cancelRight > 0);
        if (k.printHeader) EXPECT_EQ(docKindByPrintVars(QString::fromLatin1(k.printVars))->printHeader, k.printHeader);
    }
    // Every prefix the system draws numbers with.
    for (const char *p : {"CJ", "CT", "CD", "XS", "XT", "XD", "XH", "DB", "BS", "BY", "PD", "CF", "KB", "SC", "ST",
                          "LY", "LT", "LF", "JH", "HH", "YS", "YF", "SK", "FK", "XJ", "XC", "XZ", "FY", "SR", "RK",
                          "CK", "XF", "DH", "ZS"})
        EXPECT_TRUE(prefixes.contains(QString::fromLatin1(p))) << p;
    EXPECT_EQ(docKind(QStringLiteral("cj")), nullptr);
    EXPECT_EQ(docKind(QStringLiteral("CJ2")), nullptr);
    EXPECT_EQ(docKindOf(QString()), nullptr);
}

TEST_F(DocKindsTest, TemplateFollowsThePriceRights)
{
    struct Case { const char *prefix; bool jj, sj; const char *want; };
    const Case cases[] = {
        {"BS", true, true, "bsby.fr3"},   {"BS", false, true, "bsby2.fr3"}, {"BY", false, true, "bsby2.fr3"},
        {"XD", false, true, "xsd.fr3"},   {"XD", true, false, "xsd2.fr3"},  {"CD", false, true, "cgd2.fr3"},
        {"PD", false, false, "kcpdd.fr3"}, {"XH", false, false, "xshh.fr3"}, {"LF", false, true, "bmbfd2.fr3"},
        {"RK", true, true, ""},
    };
    for (const Case &c : cases) {
        showJj = c.jj;
        showSj = c.sj;
        EXPECT_EQ(docTemplateFile(*docKind(QString::fromLatin1(c.prefix))), QString::fromLatin1(c.want)) << c.prefix;
    }
    // Kinds whose template the login state chose read it from there.
    cgjhFr3 = QStringLiteral("cgjh2.fr3");
    sctkdFr3 = QStringLiteral("sctkd.fr3");
    EXPECT_EQ(docTemplateFile(*docKind(QStringLiteral("CJ"))), QStringLiteral("cgjh2.fr3"));
    EXPECT_EQ(docTemplateFile(*docKind(QStringLiteral("ST"))), QStringLiteral("sctkd.fr3"));
    resetLoginState();
}
