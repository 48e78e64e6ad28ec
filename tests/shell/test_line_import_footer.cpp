// The document line imports of purchase, sales and production read the
// sheet as the record imports do: only the grid's own footer row under the
// rows is left out, and the summary names it; a line whose name is a
// footer word above it is staged and counted like any other. A sheet
// refused or unreadable after a good one leaves nothing to import and
// nothing reported as imported.
#include "base/workbook/workbook_writer.h"
#include "books/data_module.h"
#include "ui/doc_form/line_import.h"
#include "ui/form_registry.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QPushButton>

namespace {
class LineImportFooter : public AdminDbTest {};

// The line imports, each with the number it is opened on and its template's headings.
struct LineImportCase {
    const char *form, *no;
    QStringList headings;
};
const LineImportCase kLineImports[] = {
    {"TF_Cgjh_Import", "CJ26011510001", {"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"}},
    {"TF_Spxs_Import", "XS26011510001", {"商品编号", "商品名称", "单价", "打折率", "数量", "备注"}},
    {"TF_Bmly_Import", "LY26011510001", {"商品编号", "商品名称", "数量", "备注"}},
};

// A sheet of those headings and rows, each row's cells by heading.
void writeSheet(const QString &path, const QStringList &headings, int rows,
                const std::function<QVariant(int row, const QString &heading)> &cell)
{
    Workbook::ExportGrid g;
    for (const QString &h : headings) {
        Workbook::ExportColumn col;
        col.caption = h;
        g.columns << col;
    }
    g.rowCount = rows;
    g.value = [&](int row, int col) { return cell(row, headings.at(col)); };
    Workbook::exportGrid(path, g);
}
} // namespace

TEST_F(LineImportFooter, EveryLineImportNamesTheFooterRowItLeavesOut)
{
    for (const LineImportCase &c : kLineImports) {
        SCOPED_TRACE(c.form);
        // A line, a line named "合计", and the footer an exported grid puts under them.
        const QString path = dir() + QLatin1String(c.form) + ".xlsx";
        writeSheet(path, c.headings, 3, [&c](int row, const QString &h) -> QVariant {
            if (row == 2) return h == c.headings.first() ? QStringLiteral("合计") : h == QStringLiteral("数量") ? QStringLiteral("3") : QString();
            if (h == QStringLiteral("商品编号")) return row == 0 ? QStringLiteral("99999901") : QString();
            if (h == QStringLiteral("商品名称")) return row == 0 ? QStringLiteral("体温计") : QStringLiteral("合计");
            if (h == QStringLiteral("单价") || h == QStringLiteral("打折率")) return QStringLiteral("1");
            if (h == QStringLiteral("数量")) return QStringLiteral("2");
            return QString();
        });
        dialogs.expect(QLatin1String(c.form), [&](QDialog *d) {
            auto *w = static_cast<DocLineImport *>(d);
            w->btnOpenClick(path);
            EXPECT_EQ(w->counts.rows, 2);
            ui::click(d, "btnNext3");
            boxes.expect("导入完毕\r\n\r\n共2条记录\r\n\r\n成功导入0条\r\n\r\n失败2条\r\n\r\n未导入的表尾合计行：第4行（合计 3）");
            ui::click(d, "btnImport");
        });
        openForm(QLatin1String(c.form), nullptr, QStringList{QLatin1String(c.no), "2026-01-15", "100001"});
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(boxes.pending(), 0);
    }
}

// A good sheet of two rows opened, then a foreign sheet (another list's
// export) or a file that is no workbook: refused, and what the good one
// staged is gone with its counts; 下一步 stays off and 导入 reports nothing.
TEST_F(LineImportFooter, ARefusedOrUnreadableSheetLeavesNothingToImport)
{
    const QString junk = dir() + "junk.xlsx";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no workbook");
    f.close();
    const QString foreign = dir() + "customers.xlsx";
    writeSheet(foreign, {"客户编号", "客户名称", "联系人"}, 2, [](int row, const QString &) { return QString::number(row + 1); });
    const QString foreignSays = "导入文件第1列的标题是“客户编号”，模板中该列是“商品编号”，列的顺序或标题与模板不一致，不能进行导入操作！";
    for (const LineImportCase &c : kLineImports)
        for (const auto &[bad, says] : {std::pair{foreign, foreignSays}, std::pair{junk, kNotExcelMessage}}) {
            SCOPED_TRACE(std::string(c.form) + " " + bad.toStdString());
            const QString good = dir() + QLatin1String(c.form) + ".xlsx";
            writeSheet(good, c.headings, 2, [](int, const QString &h) -> QVariant {
                return h == QStringLiteral("商品编号") ? QVariant() : h == QStringLiteral("商品名称") ? QStringLiteral("体温计") : QStringLiteral("1");
            });
            dialogs.expect(QLatin1String(c.form), [&](QDialog *d) {
                auto *w = static_cast<DocLineImport *>(d);
                w->btnOpenClick(good);
                ASSERT_EQ(w->counts.rows, 2);
                ASSERT_TRUE(w->btnNext3->isEnabled());
                boxes.expect(says);
                w->btnOpenClick(bad);
                EXPECT_EQ(w->counts.rows, 0);
                EXPECT_FALSE(w->btnNext3->isEnabled());
                EXPECT_EQ(queryScalar("select count(*) from jxc_tempspxf2"), "0");
                ui::key(d, Qt::Key_F5); // no summary: nothing is left to import
                EXPECT_EQ(boxes.pending(), 0);
                d->reject();
            });
            openForm(QLatin1String(c.form), nullptr, QStringList{QLatin1String(c.no), "2026-01-15", "100001"});
            EXPECT_EQ(dialogs.pending(), 0);
        }
}
