#include "tests/support/testsupport.h"
#include "core/clock.h"
#include "core/dataModule.h"
#include "core/para.h"
#include "core/schema.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

class SchemaTest : public DbTest {};

namespace {

// One column as compared: its name and its declared type text.
struct GoldenCol { QString col, type; };

// tests/data/schema/*.txt: "table|column|type" lines, generated from the
// table chapters by tools/schemagen.py --golden.
QMap<QString, QList<GoldenCol>> readGolden()
{
    QMap<QString, QList<GoldenCol>> out;
    QDir dir(QStringLiteral(HV_TEST_DATA "/schema"));
    // Files are read in name order, so a table listed in two files gets its columns appended in
    // that order; a file that will not open is skipped.
    for (const QString &f : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QTextStream in(&file);
        while (!in.atEnd()) {
            const QStringList p = in.readLine().trimmed().split(QLatin1Char('|'));
            // Lines that do not split into exactly three fields, blank ones included, are ignored;
            // trimming applies to the whole line, not to each field.
            if (p.size() == 3) out[p[0]].append({p[1], p[2]});
        }
    }
    return out;
}

// Declared type as the table chapters write it, read back from the file.
QList<GoldenCol> actualColumns(const QString &table)
{
    QList<GoldenCol> out;
    const ResultSet rs = openSelect(QStringLiteral("pragma table_info([%1])").arg(table));
    for (int r = 0; r < rs.rowCount(); ++r) {
        QString type = rs.text(r, QStringLiteral("type"));
        // A primary-key column is reported as "Counter" whatever its declared type; other not-null
        // columns get " not null" appended, except bit columns. For example, varchar(20) with
        // notnull=1 becomes "varchar(20) not null".
        const bool pk = rs.text(r, QStringLiteral("pk")) != QLatin1String("0");
        if (pk) type = QStringLiteral("Counter");
        else if (rs.text(r, QStringLiteral("notnull")) != QLatin1String("0") && type != QLatin1String("bit"))
            type += QStringLiteral(" not null");
        out.append({rs.text(r, QStringLiteral("name")), type});
    }
    return out;
}

} // namespace

TEST_F(SchemaTest, EveryTableHasTheColumnsOrderAndTypesOfItsDefinition)
{
    withSchema();
    const auto golden = readGolden();
    // Stops an empty or missing data folder from letting the loop pass without checking anything.
    ASSERT_FALSE(golden.isEmpty());
    for (auto it = golden.begin(); it != golden.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(db().tableExists(it.key()));
        const QList<GoldenCol> got = actualColumns(it.key());
        ASSERT_EQ(got.size(), it.value().size());
        for (int i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].col, it.value()[i].col) << "column " << i;
            EXPECT_EQ(got[i].type.toLower(), it.value()[i].type.toLower()) << got[i].col.toStdString();
        }
    }
}
