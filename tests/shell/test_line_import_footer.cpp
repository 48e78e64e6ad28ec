// The document line imports of purchase, sales and production read the
// sheet as the record imports do: only the grid's own footer row under the
// rows is left out, and the summary names it; a line whose name is a
// footer word above it is staged and counted like any other.
#include "base/workbook/workbook_writer.h"
#include "ui/doc_form/line_import.h"
#include "ui/form_registry.h"
#include "tests/support/test_support.h"

#include <QPushButton>

namespace {
class LineImportFooter : public AdminDbTest {};
} // namespace

TEST_F(LineImportFooter, EveryLineImportNamesTheFooterRowItLeavesOut)
{
    struct Case {
        const char *form, *no;
        QStringList headings;
    };
    const Case cases[] = {
        {"TF_Cgjh_Import", "CJ26011510001", {"商品编号", "商品名称", "单位", "单价", "数量", "批号", "生产日期", "有效期", "灭菌批号"}},
        {"TF_Spxs_Import", "XS26011510001", {"商品编号", "商品名称", "单价", "打折率", "数量", "备注"}},
        {"TF_Bmly_Import", "LY26011510001", {"商品编号", "商品名称", "数量", "备注"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        // A line, a line named "合计", and the footer an exported grid puts under them.
        Workbook::ExportGrid g;
        for (const QString &h : c.headings) {
            Workbook::ExportColumn col;
            col.caption = h;
            g.columns << col;
        }
        const QStringList headings = c.headings;
        g.rowCount = 3;
        g.value = [&headings](int row, int col) -> QVariant {
            const QString &h = headings.at(col);
            if (row == 2) return col == 0 ? QStringLiteral("合计") : h == QStringLiteral("数量") ? QStringLiteral("3") : QString();
            if (h == QStringLiteral("商品编号")) return row == 0 ? QStringLiteral("99999901") : QString();
            if (h == QStringLiteral("商品名称")) return row == 0 ? QStringLiteral("体温计") : QStringLiteral("合计");
            if (h == QStringLiteral("单价") || h == QStringLiteral("打折率")) return QStringLiteral("1");
            if (h == QStringLiteral("数量")) return QStringLiteral("2");
            return QString();
        };
        const QString path = dir() + QLatin1String(c.form) + ".xlsx";
        Workbook::exportGrid(path, g);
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
