// The report designer window: the canvas by mouse and keys, the properties,
// variables and fields, saving, closing with unsaved edits, preview, and
// files that cannot be opened or written.
#include "ui/designer/report_designer.h"

#include "tests/support/report_support.h"
#include "tests/support/test_support.h"
#include "tests/ui/designer_driver.h"

#include "base/paths.h"
#include "books/schema.h"
#include "ui/designer/design_model.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" title="测试单">
  <page paper="sheet" width="210" height="140" margins="10,10,10,10" fontSize="9"/>
  <variables><variable name="title">测试单</variable></variables>
  <band kind="pageHeader" height="20">
    <text x="0" y="0" w="100" h="8">[title]</text>
  </band>
  <band kind="masterData" dataset="frxDBDataset1" height="10">
    <text x="0" y="0" w="40" h="6">[frxDBDataset1.g_name]</text>
    <line x1="0" y1="8" x2="100" y2="8"/>
  </band>
  <band kind="pageFooter" height="10">
    <text x="50" y="2" w="40" h="6">第[#page]页</text>
  </band>
</report>
)";

class DesignerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QDir().mkpath(dir() + "report");
        path = dir() + "report/test.fr3";
        write(path, kTemplate);
    }
    static void write(const QString &p, const QByteArray &data)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray read(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the designer on the file and runs the steps in it; the steps close it.
    void inDesigner(const std::function<void(ReportDesigner *)> &steps, const QString &file = {})
    {
        dialogs.expect("F_ReportDesigner", [steps](QDialog *d) {
            auto *des = static_cast<ReportDesigner *>(d);
            des->grab(); // painted at least once
            steps(des);
        });
        EXPECT_TRUE(designReport(file.isEmpty() ? path : file));
        EXPECT_EQ(dialogs.pending(), 0);
    }
    static void setProp(ReportDesigner *d, const QString &key, const QString &value)
    {
        auto *t = ui::find<QTableWidget>(d, "props");
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->data(Qt::UserRole).toString() == key) {
                t->item(r, 1)->setText(value);
                QCoreApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no property " << key.toStdString();
    }
    static QString prop(ReportDesigner *d, const QString &key)
    {
        auto *t = ui::find<QTableWidget>(d, "props");
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->data(Qt::UserRole).toString() == key) return t->item(r, 1)->text();
        return "<none>";
    }
    QString path;
};

} // namespace

TEST_F(DesignerTest, MouseSelectsMovesResizesAndInserts)
{
    inDesigner([&](ReportDesigner *d) {
        DesignModel *m = d->model();
        DesignCanvas *c = d->canvas();
        using namespace designer;
        // Bands in print order with the body where the band's objects are.
        EXPECT_EQ(c->bandOrder(), (QList<int>{0, 1, 2}));
        EXPECT_TRUE(ui::isShown(d, "rulerTop") && ui::isShown(d, "rulerLeft"));

        click(c, at(c, 1, 5, 3));
        EXPECT_EQ(m->selection(), (QList<ObjRef>{ObjRef{1, 0}}));
        EXPECT_EQ(prop(d, "w"), "40");
        click(c, at(c, 1, 50, 8), Qt::ShiftModifier); // the line
        EXPECT_EQ(m->selection().size(), 2);
        click(c, at(c, 1, 150, 5)); // empty: nothing selected
        EXPECT_TRUE(m->selection().isEmpty());
        EXPECT_EQ(prop(d, "height"), "10"); // the band's and the page's properties
        drag(c, at(c, 0, -5, -2), at(c, 1, 120, 9)); // rubber band over the header's text and the data band
        EXPECT_EQ(m->selection().size(), 3);

        // Move by mouse, snapped to the millimetre grid.
        click(c, at(c, 1, 150, 5));
        click(c, at(c, 1, 5, 3));
        drag(c, at(c, 1, 5, 3), at(c, 1, 25.3, 3.8));
        EXPECT_EQ(m->object({1, 0}).rect, QRectF(20, 1, 40, 6));
        // Into another band: it lands where it was dropped.
        drag(c, at(c, 1, 25, 3), at(c, 2, 105, 4));
        ASSERT_EQ(m->templ().bands[2].objects.size(), 2);
        EXPECT_EQ(m->templ().bands[2].objects[1].rect, QRectF(100, 2, 40, 6));
        EXPECT_EQ(m->selection(), (QList<ObjRef>{ObjRef{2, 1}}));
        // Resize by the lower right handle.
        const QRectF r = c->objectRect({2, 1});
        drag(c, r.bottomRight(), r.bottomRight() + QPointF(10 * c->pxPerMm(), 2 * c->pxPerMm()));
        EXPECT_EQ(m->object({2, 1}).rect, QRectF(100, 2, 50, 8));
        // A line by its end point.
        click(c, at(c, 1, 50, 8));
        drag(c, at(c, 1, 100, 8), at(c, 1, 120, 4));
        EXPECT_EQ(m->object({1, 0}).line, QLineF(0, 8, 120, 4));
        // The band's height by its lower edge.
        click(c, at(c, 1, 150, 5));
        drag(c, at(c, 1, 150, 10), at(c, 1, 150, 16));
        EXPECT_EQ(m->templ().bands[1].height, 16);
        // Without snapping a move keeps the hundredths.
        ui::find<QToolButton>(d, "btnSnap")->click();
        click(c, at(c, 0, 5, 4));
        drag(c, at(c, 0, 5, 4), at(c, 0, 5.5, 4));
        EXPECT_NEAR(m->object({0, 0}).rect.x(), 0.5, 0.02);
        ui::find<QToolButton>(d, "btnSnap")->click();

        // Insert from the tool bar: the next click places it.
        ui::find<QToolButton>(d, "toolBarcode")->click();
        click(c, at(c, 0, 120.4, 5.2));
        EXPECT_EQ(m->object({0, 1}).kind, ReportObjectKind::Barcode);
        EXPECT_EQ(m->object({0, 1}).rect.topLeft(), QPointF(120, 5));
        ui::find<QToolButton>(d, "toolRect")->click();
        ui::key(d, Qt::Key_Escape); // drops the tool, the window stays
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(c->tool());
        ui::find<QToolButton>(d, "toolLine")->click();
        click(c, at(c, 2, 0, 1));
        EXPECT_EQ(m->templ().bands[2].objects.last().kind, ReportObjectKind::Line);

        // Zoom redraws at the new scale; the grid can be hidden.
        const double before = c->toWidget(1, {10, 0}).x() - c->toWidget(1, {0, 0}).x();
        ui::find<QToolButton>(d, "btnZoomIn")->click();
        EXPECT_NEAR(c->toWidget(1, {10, 0}).x() - c->toWidget(1, {0, 0}).x(), before * 1.25, 0.01);
        ui::find<QToolButton>(d, "btnGrid")->click();
        c->grab();

        const int steps = m->undoStack()->count();
        EXPECT_EQ(steps, 8);
        while (m->undoStack()->canUndo()) ui::key(d, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m->templ().toXml(), ReportTemplate::parse(kTemplate, "t").toXml());
        ui::key(d, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(m->undoStack()->index(), 1);
        m->undoStack()->undo();
        ui::key(d, Qt::Key_Escape); // nothing changed: no question
    });
    EXPECT_EQ(read(path), kTemplate);
}

TEST_F(DesignerTest, KeysPropertiesVariablesAndFields)
{
    inDesigner([&](ReportDesigner *d) {
        DesignModel *m = d->model();
        DesignCanvas *c = d->canvas();
        using namespace designer;
        c->setFocus();
        click(c, at(c, 1, 5, 3));
        ui::key(d, Qt::Key_Right);
        ui::key(d, Qt::Key_Down);
        ui::key(d, Qt::Key_Down);
        EXPECT_EQ(m->object({1, 0}).rect.topLeft(), QPointF(1, 2));
        EXPECT_EQ(m->undoStack()->count(), 1); // one step for the presses
        ui::key(d, Qt::Key_C, Qt::ControlModifier);
        click(c, at(c, 2, 150, 5)); // the page footer becomes the current band
        ui::key(d, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(m->templ().bands[2].objects.size(), 2);
        EXPECT_EQ(m->templ().bands[2].objects[1].text, "[frxDBDataset1.g_name]");
        ui::key(d, Qt::Key_Delete);
        EXPECT_EQ(m->templ().bands[2].objects.size(), 1);

        // Properties of several objects at once; a refused value changes nothing.
        click(c, at(c, 1, 5, 4));
        click(c, at(c, 0, 5, 4), Qt::ShiftModifier);
        ASSERT_EQ(m->selection().size(), 2);
        EXPECT_EQ(prop(d, "w"), ""); // 40 and 100: no common value
        setProp(d, "size", "14");
        EXPECT_EQ(m->object({0, 0}).fontSize, 14);
        EXPECT_EQ(m->object({1, 0}).fontSize, 14);
        boxes.expect("“宽(毫米)”应大于 0。");
        setProp(d, "w", "-5");
        EXPECT_EQ(m->object({1, 0}).rect.width(), 40);
        QCoreApplication::processEvents();
        EXPECT_EQ(prop(d, "w"), "");
        // A barcode refuses a type the format does not know.
        ui::find<QToolButton>(d, "toolBarcode")->click();
        click(c, at(c, 0, 120, 5));
        boxes.expect("“条码类型”的值“pdf417”不可用");
        setProp(d, "type", "pdf417");
        EXPECT_EQ(m->object({0, 1}).barcodeType, "code128");
        // The band: a second master data band is refused, the page takes margins.
        click(c, at(c, 1, 150, 5));
        setProp(d, "rowsPerPage", "20");
        EXPECT_EQ(m->templ().bands[1].rowsPerPage, 20);
        setProp(d, "columns", "3");
        EXPECT_EQ(m->templ().bands[1].columns, 3);
        d->grab(); // the column guides
        setProp(d, "marginTop", "15");
        EXPECT_EQ(m->templ().margins.top(), 15);
        boxes.expect("一个模板只能有一个主数据区域。");
        auto *menu = d->findChild<QMenu *>("bandMenu");
        for (QAction *a : menu->actions())
            if (a->text() == "主数据") a->trigger();
        for (QAction *a : menu->actions())
            if (a->text() == "列标题") a->trigger();
        EXPECT_EQ(m->templ().bands[1].kind, BandKind::ColumnHeader);

        // The template's own variables.
        auto *vars = ui::find<QTableWidget>(d, "variables");
        ui::find<QTabWidget>(d, "sideTabs")->setCurrentIndex(2);
        ui::click(d, "btnAddVar");
        ASSERT_EQ(vars->rowCount(), 2);
        vars->item(1, 0)->setText("footNote");
        vars->item(1, 1)->setText("谢谢");
        EXPECT_EQ(m->templ().variables[1], qMakePair(QString("footNote"), QString("谢谢")));
        boxes.expect("变量“TITLE”已经存在。");
        vars->item(1, 0)->setText("TITLE");
        QCoreApplication::processEvents();
        EXPECT_EQ(m->templ().variables[1].first, "footNote");

        // Fields: the template's own variables and the datasets it uses, dropped onto a band.
        auto *tree = ui::find<QTreeWidget>(d, "fields");
        QTreeWidgetItem *own = fieldItem(tree, "[footNote]");
        ASSERT_TRUE(own);
        dropField(tree, own, c, at(c, 3, 60, 2)); // the page footer, now the fourth band
        EXPECT_EQ(m->templ().bands[3].objects.last().text, "[footNote]");
        EXPECT_EQ(m->templ().bands[3].objects.last().rect.topLeft(), QPointF(60, 2));
        ASSERT_TRUE(fieldItem(tree, "[frxDBDataset1.g_name]"));
        ASSERT_TRUE(fieldItem(tree, "[#page]"));
        // A selected field goes in with the data field tool.
        tree->setCurrentItem(fieldItem(tree, "[frxDBDataset1.g_name]"));
        m->setSelection({});
        m->setCurrentBand(2);
        ui::find<QToolButton>(d, "toolField")->click();
        EXPECT_EQ(m->templ().bands[2].objects.last().text, "[frxDBDataset1.g_name]");

        c->setFocus();
        ui::key(d, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(m->isModified());
        ui::key(d, Qt::Key_Escape);
    });
    const ReportTemplate saved = readTemplateFile(path);
    EXPECT_EQ(saved.bands.size(), 4);
    EXPECT_EQ(saved.variables.size(), 2);
    EXPECT_EQ(saved.bands[3].objects.last().text, "[footNote]");
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(DesignerTest, SavingAndClosingTakeTheValueStillBeingTyped)
{
    inDesigner([&](ReportDesigner *d) {
        d->activateWindow();
        auto *t = ui::find<QTableWidget>(d, "props");
        int row = -1;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->item(r, 0)->data(Qt::UserRole).toString() == "title") row = r;
        ASSERT_GE(row, 0);
        t->setCurrentCell(row, 1);
        t->editItem(t->item(row, 1));
        QCoreApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->setText("改过的标题");
        ui::key(d, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d->model()->isModified());
        // Closing while typing asks as for any other edit.
        t->setCurrentCell(row, 1);
        t->editItem(t->item(row, 1));
        QCoreApplication::processEvents();
        editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->setText("再改");
        boxes.expect("报表已修改，是否保存？", Msg::Answer::No);
        ui::key(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(readTemplateFile(path).title, "改过的标题");
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(DesignerTest, ClosingWithUnsavedEditsAsks)
{
    inDesigner([&](ReportDesigner *d) {
        d->model()->deleteSelection();
        d->model()->setSelection({ObjRef{0, 0}});
        d->model()->deleteSelection();
        boxes.expect("报表已修改，是否保存？", Msg::Answer::Cancel);
        ui::key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()); // Cancel keeps the window
        boxes.expect("报表已修改，是否保存？", Msg::Answer::No);
        ui::click(d, "btnClose");
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(read(path), kTemplate); // No: the file as it was

    inDesigner([&](ReportDesigner *d) {
        d->model()->setSelection({ObjRef{0, 0}});
        d->model()->deleteSelection();
        boxes.expect("报表已修改，是否保存？", Msg::Answer::Yes);
        ui::key(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(readTemplateFile(path).bands[0].objects.isEmpty());

    // Another workstation saved the file meanwhile: asked before it is
    // overwritten; No keeps its file and the edits here.
    inDesigner([&](ReportDesigner *d) {
        d->model()->setSelection({ObjRef{1, 0}});
        d->model()->deleteSelection();
        QByteArray other = read(path);
        other.replace("测试单</variable>", "别处改的</variable>");
        write(path, other);
        boxes.expect("在打开后已被修改", Msg::Answer::No);
        ui::key(d, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(d->model()->isModified());
        EXPECT_EQ(read(path), other);
        boxes.expect("在打开后已被修改", Msg::Answer::Yes);
        ui::key(d, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(d->model()->isModified());
        d->model()->setSelection({ObjRef{1, 0}});
        d->model()->deleteSelection();
        ui::key(d, Qt::Key_S, Qt::ControlModifier); // its own last save asks nothing
        ui::key(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(readTemplateFile(path).bands[1].objects.isEmpty());
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(DesignerTest, FilesThatCannotBeOpenedOrWritten)
{
    // Malformed: the reader's message with file and line, nothing opens.
    write(dir() + "report/bad.fr3", "<report>\n<page/>\n<band kind=\"masterData\" height=\"6\"/>\n</report>");
    boxes.expect("报表文件格式错误：bad.fr3（第 3 行）：数据区域缺少 dataset");
    EXPECT_FALSE(designReport(dir() + "report/bad.fr3"));
    boxes.expect("报表文件不存在：");
    EXPECT_FALSE(designReport(dir() + "report/none.fr3"));
    EXPECT_EQ(dialogs.seen().size(), 0);

    // Missing with a built-in start: opens on it and saves it under the file's name.
    ReportTemplate builtIn = ReportTemplate::parse(kTemplate, "builtin");
    builtIn.title = "条码标签";
    const QString label = dir() + "report/txm.fr3";
    dialogs.expect("F_ReportDesigner", [](QDialog *d) {
        auto *des = static_cast<ReportDesigner *>(d);
        EXPECT_EQ(des->model()->templ().title, "条码标签");
        EXPECT_TRUE(des->model()->isModified());
        ui::key(d, Qt::Key_S, Qt::ControlModifier);
        ui::key(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(designReport(label, nullptr, builtIn));
    EXPECT_EQ(readTemplateFile(label).title, "条码标签");

    // The folder goes away: the save fails with a message, the edits stay open.
    inDesigner([&](ReportDesigner *d) {
        d->model()->setSelection({ObjRef{0, 0}});
        d->model()->deleteSelection();
        ASSERT_TRUE(QDir(dir() + "report").rename(dir() + "report", dir() + "report.moved"));
        QFile::remove(dir() + "report.moved/txm.fr3");
        ASSERT_TRUE(QFile(dir() + "report").open(QIODevice::WriteOnly)); // a file where the folder was
        boxes.expect("无法保存报表文件：");
        ui::key(d, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(d->model()->isModified());
        EXPECT_TRUE(d->isVisible());
        boxes.expect("报表已修改，是否保存？", Msg::Answer::Yes);
        boxes.expect("无法保存报表文件：");
        ui::key(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()); // a failed save keeps the window
        boxes.expect("报表已修改，是否保存？", Msg::Answer::No);
        ui::key(d, Qt::Key_Escape);
    });
    EXPECT_EQ(read(dir() + "report.moved/test.fr3"), kTemplate);
}

TEST_F(DesignerTest, PreviewLaysOutWithDefaultsAndWritesNoLog)
{
    withSchema();
    RecordingReportOutput out;
    inDesigner([&](ReportDesigner *d) {
        d->model()->setSelection({ObjRef{0, 0}});
        ASSERT_EQ(d->model()->setSelectionProp("text", "预览[title]"), "");
        ui::click(d, "btnPreview");
        d->model()->undoStack()->undo();
        ui::key(d, Qt::Key_Escape);
    });
    ASSERT_EQ(out.previewed.size(), 1);
    EXPECT_TRUE(out.previewed[0].text().contains("预览测试单"));
    EXPECT_EQ(queryScalar("select count(*) from jxc_log"), "0");
}
