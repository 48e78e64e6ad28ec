// The template designer's model: every edit is one undo step, is checked in
// the written file, and refuses what the format does not allow.
#include "ui/designer/design_model.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <unistd.h>

namespace {

// Band indices in the steps below follow this order. Page header is 0 with one text, master data
// is 1 with a text and then a line, and report summary is 2 with one text. There is one variable,
// "title". Adding or reordering anything here shifts the band and object indices that every later
// check uses.
const QByteArray kBase = R"(<?xml version="1.0" encoding="UTF-8"?>
<report version="1" title="测试单">
  <page paper="sheet" width="210" height="140" margins="8,6,8,6" fontSize="9"/>
  <variables><variable name="title">采购进货单</variable></variables>
  <band kind="pageHeader" height="12">
    <text x="0" y="0" w="100" h="8" size="14" bold="true">[comName][title]</text>
  </band>
  <band kind="masterData" dataset="frxDBDataset1" height="6">
    <text x="0" y="0" w="40" h="6" frame="ltrb">[frxDBDataset1.g_name]</text>
    <line x1="0" y1="6" x2="190" y2="6"/>
  </band>
  <band kind="reportSummary" height="10">
    <text x="100" y="0" w="40" h="6" align="right" format="#,##0.00">[sum(frxDBDataset1.j_zje)]</text>
  </band>
</report>
)";

// The template as the designer saves it, read back from the file.
ReportTemplate reread(const DesignModel &m)
{
    // The directory is static, so it lasts for the whole run, and every call overwrites the same
    // t.fr3. The result is therefore always the last template written, read back through the file
    // format rather than from memory.
    static QTemporaryDir dir;
    const QString path = dir.filePath("t.fr3");
    // writeTemplateFile returns an empty string on success and refusal text otherwise. Throwing
    // here makes a failed write fail the step instead of letting the check read an older file.
    if (!writeTemplateFile(path, m.templ()).isEmpty()) throw std::runtime_error("cannot write the template");
    return readTemplateFile(path);
}

// The path is built on the HV_TEST_DATA macro. The shipped templates sit two levels above it,
// under dist/report.
QString templatesDir() { return QStringLiteral(HV_TEST_DATA "/../../dist/report/"); }

} // namespace

TEST(DesignModel, EditsAreWrittenAndUndoGivesTheOriginalBack)
{
    DesignModel m;
    const ReportTemplate base = ReportTemplate::parse(kBase, "t.fr3");
    // A freshly set template counts as unmodified. The undo loop at the end expects this same
    // state once every step is undone.
    m.setTemplate(base);
    EXPECT_FALSE(m.isModified());

    // edit returns refusal text, empty on success. check inspects the template only after it has
    // been written and reread.
    struct Step {
        const char *name;
        std::function<QString(DesignModel &)> edit;
        std::function<void(const ReportTemplate &)> check;
    };
    // The steps run in order on one model and build on each other. Each check's band and object
    // indices assume every earlier insert, move, band addition and removal has already happened.
    const QList<Step> steps = {
        {"insert text",
         [](DesignModel &m) { return m.insertObject(1, newDesignObject(ReportObjectKind::Text, {50, 0}, "[frxDBDataset1.g_ybbh]")); },
         [](const ReportTemplate &t) {
             // Master data held a text and a line, so the new text is appended as object 2.
             ASSERT_EQ(t.bands[1].objects.size(), 3);
             EXPECT_EQ(t.bands[1].objects[2].text, "[frxDBDataset1.g_ybbh]");
             // A new text object gets a default size of 30 by 6 at the given point, so inserting
             // at (50,0) gives (50,0,30,6). A new line is 40 long and horizontal, so (0,10) gives
             // (0,10)-(40,10).
             EXPECT_EQ(t.bands[1].objects[2].rect, QRectF(50, 0, 30, 6));
         }},
        {"insert line",
         [](DesignModel &m) { return m.insertObject(0, newDesignObject(ReportObjectKind::Line, {0, 10})); },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands[0].objects.last().line, QLineF(0, 10, 40, 10)); }},
        {"insert box",
         [](DesignModel &m) { return m.insertObject(2, newDesignObject(ReportObjectKind::Rect, {1, 1})); },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands[2].objects.last().kind, ReportObjectKind::Rect); }},
        {"insert image",
         [](DesignModel &m) { return m.insertObject(2, newDesignObject(ReportObjectKind::Image, {150, 0}, "picture/[gSn].jpg")); },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands[2].objects.last().text, "picture/[gSn].jpg"); }},
        {"insert barcode",
         [](DesignModel &m) { return m.insertObject(2, newDesignObject(ReportObjectKind::Barcode, {60, 0}, "[frxDBDataset1.g_sptm]")); },
         [](const ReportTemplate &t) {
             // With no type given, the barcode is written to the file as code128.
             EXPECT_EQ(t.bands[2].objects.last().barcodeType, "code128");
             EXPECT_EQ(t.bands[2].objects.last().text, "[frxDBDataset1.g_sptm]");
             // Shown in the system's words, never the file's.
             EXPECT_EQ(objectPropText(t.bands[2].objects.last(), "type"), "128码");
         }},
        {"move by keys (two presses, one step)",
         [](DesignModel &m) {
             // The third argument is true on both presses. The stack checks after the loop rely on
             // these two moves becoming one undo step. The text moves from (0,0) by 0.5+0.5 across
             // and 0+1 down, which gives (1,1,40,6).
             m.setSelection({ObjRef{1, 0}});
             m.moveSelection(0.5, 0, true);
             m.moveSelection(0.5, 1, true);
             return QString();
         },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands[1].objects[0].rect, QRectF(1, 1, 40, 6)); }},
        {"resize",
         [](DesignModel &m) { return m.setObjectRect(ObjRef{1, 0}, QRectF(1, 1, 55.555, 5)); },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands[1].objects[0].rect, QRectF(1, 1, 55.56, 5)); }},
        {"line end point",
         [](DesignModel &m) { return m.setLine(ObjRef{1, 1}, QLineF(0, 6, 100, 0)); },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands[1].objects[1].line, QLineF(0, 6, 100, 0)); }},
        {"font size of two objects",
         [](DesignModel &m) {
             // Band 1 now holds the text at 0, the line at 1 and the inserted text at 2. The line
             // has no font size, yet the call must still return empty, and only the two texts
             // change.
             m.setSelection({ObjRef{1, 0}, ObjRef{1, 2}, ObjRef{1, 1}}); // the line has no font: left alone
             return m.setSelectionProp("size", "12.5");
         },
         [](const ReportTemplate &t) {
             EXPECT_EQ(t.bands[1].objects[0].fontSize, 12.5);
             EXPECT_EQ(t.bands[1].objects[2].fontSize, 12.5);
         }},
        {"alignment and colour",
         [](DesignModel &m) {
             // Each property is tried only if the one before it succeeded. The first refusal is
             // returned, so the ASSERT in the loop shows which property failed.
             m.setSelection({ObjRef{0, 0}});
             QString r = m.setSelectionProp("align", "居中");
             if (r.isEmpty()) r = m.setSelectionProp("valign", "顶端对齐");
             if (r.isEmpty()) r = m.setSelectionProp("fill", "#ffeecc");
             return r;
         },
         [](const ReportTemplate &t) {
             // The display words chosen for horizontal and vertical alignment are stored together
             // as one Qt flag value.
             EXPECT_EQ(t.bands[0].objects[0].align, Qt::AlignHCenter | Qt::AlignTop);
             // Shown in the properties in the system's words, never the file's.
             const QStringList shown{objectPropText(t.bands[0].objects[0], "align"), objectPropText(t.bands[0].objects[0], "valign"),
                                     objectPropText(t.bands[0].objects[0], "bold"), objectPropText(t.bands[0].objects[0], "italic")};
             // The page-header text has bold="true" in kBase and was never given italic. That is
             // why these show as the two yes/no words rather than the file's true/false.
             EXPECT_EQ(shown, QStringList({"居中", "顶端对齐", "是", "否"}));
             EXPECT_EQ(t.bands[0].objects[0].fill, QColor("#ffeecc"));
         }},
        {"band height, rows per page and columns",
         [](DesignModel &m) {
             // The pairs are applied in order to the master-data band, and the first refusal
             // returns at once.
             for (const auto &[key, value] : {std::pair{"height", "7.5"}, {"rowsPerPage", "12"}, {"columns", "4"},
                                              {"columnWidth", "47.5"}})
                 if (const QString r = m.setBandProp(1, key, value); !r.isEmpty()) return r;
             return QString();
         },
         [](const ReportTemplate &t) {
             EXPECT_EQ(t.bands[1].height, 7.5);
             EXPECT_EQ(t.bands[1].rowsPerPage, 12);
             EXPECT_EQ(t.bands[1].columns, 4);
             EXPECT_EQ(t.bands[1].columnWidth, 47.5);
         }},
        {"page margins and width",
         [](DesignModel &m) {
             QString r = m.setPageProp("marginLeft", "12");
             // Width is set only when the margin succeeds, so a margin refusal is the one
             // reported.
             return r.isEmpty() ? m.setPageProp("width", "241") : r;
         },
         [](const ReportTemplate &t) {
             EXPECT_EQ(t.margins.left(), 12);
             EXPECT_EQ(t.width, 241);
         }},
        {"add a column header and a group",
         [](DesignModel &m) {
             // The new bands are not appended at the end. The check expects each one to take its
             // place by kind, so the column header lands before the group header, which lands
             // before master data, and the group footer goes after it.
             QString r = m.addBand(BandKind::ColumnHeader);
             if (r.isEmpty()) r = m.addBand(BandKind::GroupHeader);
             if (r.isEmpty()) r = m.addBand(BandKind::GroupFooter);
             return r;
         },
         [](const ReportTemplate &t) {
             QStringList kinds;
             for (const ReportBand &b : t.bands) kinds << bandKindCaption(b.kind);
             EXPECT_EQ(kinds.join(","), "页眉,列标题,分组头,主数据,分组尾,报表合计");
             // After insertion the group header is index 2 and the footer is index 4. The footer
             // must carry the same condition as its header.
             EXPECT_EQ(t.bands[4].condition, t.bands[2].condition);
         }},
        {"paste into another band",
         [](DesignModel &m) {
             // Object 0 of band 0 is the bold page-header text. Band 1 is now the column header
             // added in the step before, so the paste goes into a different band from the one
             // copied.
             m.setSelection({ObjRef{0, 0}});
             const QByteArray clip = m.copySelection();
             return m.paste(clip, 1); // the column header
         },
         [](const ReportTemplate &t) {
             // The column header was empty, so the pasted text must be its only object. Its bold
             // flag must survive the clipboard.
             ASSERT_EQ(t.bands[1].objects.size(), 1);
             EXPECT_EQ(t.bands[1].objects[0].text, "[comName][title]");
             EXPECT_TRUE(t.bands[1].objects[0].bold);
         }},
        {"move by mouse into another band",
         [](DesignModel &m) { return m.moveObjects({ObjRef{3, 2}}, 10, -2, 5); },
         [](const ReportTemplate &t) {
             // Master data, now band 3, held text, line and text. Moving the third object out
             // leaves two. It lands in the summary, band 5, with its top left at 50+10 and 0-2,
             // which is (60,-2).
             EXPECT_EQ(t.bands[3].objects.size(), 2);
             EXPECT_EQ(t.bands[5].objects.last().text, "[frxDBDataset1.g_ybbh]");
             EXPECT_EQ(t.bands[5].objects.last().rect.topLeft(), QPointF(60, -2));
         }},
        {"bring the line forward, then delete it",
         [](DesignModel &m) {
             // In band 3, object 0 is the text and object 1 is the line. bringForward swaps them,
             // and the selection has to follow to index 1. The delete therefore removes the text,
             // which leaves the line alone, as the check expects.
             m.setSelection({ObjRef{3, 0}});
             m.bringForward();
             if (m.selection() != QList<ObjRef>{ObjRef{3, 1}}) return QStringLiteral("selection did not follow");
             m.deleteSelection();
             return QString();
         },
         [](const ReportTemplate &t) {
             ASSERT_EQ(t.bands[3].objects.size(), 1);
             EXPECT_EQ(t.bands[3].objects[0].kind, ReportObjectKind::Line);
         }},
        {"remove the group header takes its footer",
         [](DesignModel &m) {
             // Index 2 is the group header. The count drops from six bands to four, so its footer
             // goes with it.
             m.removeBand(2);
             return QString();
         },
         [](const ReportTemplate &t) { EXPECT_EQ(t.bands.size(), 4); }},
        {"variables: add, rename, edit, delete",
         [](DesignModel &m) {
             // Variable 0 is kBase's "title". footNote is added at 1 and renamed, then title gets
             // a new value and is deleted. That leaves only footText, still holding its first
             // value. Like the other steps, this one stops at the first refusal.
             QString r = m.addVariable("footNote", "谢谢惠顾");
             if (r.isEmpty()) r = m.renameVariable(1, "footText");
             if (r.isEmpty()) r = m.setVariableValue(0, "采购单");
             if (r.isEmpty()) m.deleteVariable(0);
             return r;
         },
         [](const ReportTemplate &t) {
             ASSERT_EQ(t.variables.size(), 1);
             EXPECT_EQ(t.variables[0], qMakePair(QString("footText"), QString("谢谢惠顾")));
         }},
        {"roll paper, chosen in the words the page shows",
         [](DesignModel &m) {
             // Index 1 of the page properties is the paper property. Its choices are display
             // words, while the file stores paper="roll".
             const DesignProp paper = pageProps(m.templ()).at(1);
             EXPECT_EQ(paper.choices, QStringList({"单张纸", "卷纸"}));
             EXPECT_EQ(pagePropText(m.templ(), "paper"), "单张纸");
             return m.setPageProp("paper", "卷纸");
         },
         [](const ReportTemplate &t) {
             EXPECT_TRUE(t.roll);
             EXPECT_EQ(pagePropText(t, "paper"), "卷纸");
             EXPECT_TRUE(t.toXml().contains(R"(paper="roll")")) << t.toXml().toStdString();
         }},
        {"barcode type",
         [](DesignModel &m) {
             // Band 2 is master data once the two group bands are gone. The type is set through
             // the selection, which relies on insertObject leaving the new barcode selected.
             if (const QString r = m.insertObject(2, newDesignObject(ReportObjectKind::Barcode, {60, 0})); !r.isEmpty()) return r;
             return m.setSelectionProp("type", "二维码");
         },
         [](const ReportTemplate &t) {
             // The display word chosen maps to "qr" in the file.
             EXPECT_EQ(t.bands[2].objects.last().barcodeType, "qr"); // the file keeps its word
             EXPECT_EQ(objectPropText(t.bands[2].objects.last(), "type"), "二维码");
         }},
    };

    int undoSteps = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        // Every step must push at least one command. A step that changed the template outside the
        // undo stack would fail here.
        const int before = m.undoStack()->count();
        ASSERT_EQ(s.edit(m), "");
        EXPECT_GT(m.undoStack()->count(), before);
        s.check(reread(m));
        // The count after the last step is kept so the redo pass can be compared with it.
        undoSteps = m.undoStack()->count();
    }
    EXPECT_TRUE(m.isModified());
    // Two key presses joined into one step.
    EXPECT_EQ(m.undoStack()->text(5), "移动对象");
    // The five inserts fill indices 0 to 4, so the merged key move is index 5 and the resize is
    // index 6. If the two presses had stayed separate commands, the resize would sit at index 7
    // instead.
    EXPECT_EQ(m.undoStack()->text(6), "改变大小");

    while (m.undoStack()->canUndo()) m.undoStack()->undo();
    // Undoing every command must give back exactly the XML of the parsed original. It must also
    // return the model to its unmodified state.
    EXPECT_EQ(m.templ().toXml(), base.toXml());
    EXPECT_FALSE(m.isModified());
    while (m.undoStack()->canRedo()) m.undoStack()->redo();
    // Redoing everything must restore the same number of commands, and the final variables with
    // them.
    EXPECT_EQ(m.undoStack()->count(), undoSteps);
    EXPECT_EQ(reread(m).variables.size(), 1);
}

TEST(DesignModel, RefusesWhatTheFormatDoesNotAllow)
{
    DesignModel m;
    // Every case below must be refused. At the end, only the one barcode insert may sit on the
    // undo stack, and undoing it must give back this XML.
    m.setTemplate(ReportTemplate::parse(kBase, "t.fr3"));
    const QByteArray original = m.templ().toXml();
    // Object 0 of band 1 is the master-data text, so text properties such as size, frame, align
    // and bold all apply to it.
    m.setSelection({ObjRef{1, 0}});
    struct Case {
        std::function<QString()> edit;
        const char *refusal;
    };
    // The cases share one model and run in order. None may change it, because later cases assume
    // the original kBase. The "TITLE" case is refused against kBase's "title", so names are
    // compared without case. The refusal for "1e6" quotes 1000000, which shows the parsed number
    // is echoed, not the typed text. A left margin of 205 is refused because, with either other
    // kBase margin, it exceeds the 210 paper width.
    const QList<Case> cases = {
        {[&] { return m.setSelectionProp("w", "0"); }, "“宽(毫米)”应大于 0。"},
        {[&] { return m.setSelectionProp("h", "-3"); }, "“高(毫米)”应大于 0。"},
        {[&] { return m.setSelectionProp("x", "abc"); }, "“X(毫米)”的值“abc”不是数字。"},
        {[&] { return m.setSelectionProp("size", "-1"); }, "“字号(磅)”应大于 0。"},
        {[&] { return m.setSelectionProp("lineWidth", "-0.1"); }, "“边框线宽(毫米)”不能为负数。"},
        {[&] { return m.setSelectionProp("frame", "lx"); }, "边框只能由 l t r b 组成。"},
        {[&] { return m.setSelectionProp("color", "notacolour"); }, "“颜色”的值“notacolour”不是颜色。"},
        {[&] { return m.setSelectionProp("align", "middle"); }, "“水平对齐”的值“middle”不可用，应为 左对齐、居中、右对齐。"},
        {[&] { return m.setSelectionProp("bold", "maybe"); }, "“粗体”应为“是”或“否”。"},
        {[&] { return m.setObjectRect(ObjRef{1, 0}, QRectF(0, 0, 0, 5)); }, "对象的宽度和高度应大于 0。"},
        {[&] { return m.setBandProp(1, "height", "0"); }, "区域高度应大于 0。"},
        {[&] { return m.setBandProp(1, "rowsPerPage", "-2"); }, "每页行数应为不小于 0 的整数。"},
        {[&] { return m.setBandProp(1, "dataset", " "); }, "主数据区域必须指定数据集。"},
        {[&] { return m.setBandProp(1, "columns", "0"); }, "分栏数应为 1 到 100 的整数。"},
        {[&] { return m.setBandProp(1, "columns", "2.5"); }, "分栏数应为 1 到 100 的整数。"},
        {[&] { return m.setBandProp(1, "columnWidth", "-1"); }, "栏宽不能为负数。"},
        {[&] { return m.addBand(BandKind::MasterData); }, "一个模板只能有一个主数据区域。"},
        {[&] { return m.addBand(BandKind::GroupFooter); }, "请先增加分组头，分组尾跟随分组头的条件。"},
        {[&] { return m.setPageProp("width", "-210"); }, "“纸宽(毫米)”应大于 0。"},
        {[&] { return m.setPageProp("marginLeft", "205"); }, "纸张宽度小于左右边距"},
        {[&] { return m.setPageProp("paper", "a4"); }, "纸张应为“单张纸”或“卷纸”。"},
        // A slip of the keyboard no page could hold.
        {[&] { return m.setPageProp("width", "21000"); }, "属性 width 的值“21000”超出范围（不能超过 3000）"},
        {[&] { return m.setSelectionProp("size", "90000"); }, "属性 size 的值“90000”超出范围（不能超过 1000）"},
        {[&] { return m.setBandProp(1, "height", "1e6"); }, "属性 height 的值“1000000”超出范围（不能超过 3000）"},
        {[&] { return m.addVariable("TITLE", "x"); }, "变量“TITLE”已经存在。"},
        {[&] { return m.addVariable("a.b", "x"); }, "变量名称不能包含 [ ] . ( ) #。"},
        {[&] { return m.renameVariable(0, " "); }, "变量名称不能为空。"},
        {[&] { return m.paste("<not a report", 1); }, "剪贴板中没有可以粘贴的报表对象。"},
    };
    // Each edit's return is compared with the exact refusal text, so a changed wording fails too.
    for (const Case &c : cases) EXPECT_EQ(c.edit(), QString::fromUtf8(c.refusal));
    // An unknown barcode type on a barcode.
    m.setSelection({});
    // The selection is cleared first. The type refusal that follows then shows the insert itself
    // selected the new barcode.
    ASSERT_EQ(m.insertObject(2, newDesignObject(ReportObjectKind::Barcode, {0, 0})), "");
    const int steps = m.undoStack()->count();
    EXPECT_EQ(m.setSelectionProp("type", "pdf417"), "“条码类型”的值“pdf417”不可用，应为 128码、39码、EAN13码、二维码。");
    // A refused change must push nothing onto the undo stack.
    EXPECT_EQ(m.undoStack()->count(), steps);
    // A single undo removes the barcode insert. Reaching the original XML proves that no refusal
    // above left a command behind.
    m.undoStack()->undo();
    EXPECT_EQ(m.templ().toXml(), original);
    EXPECT_FALSE(m.isModified());
}

TEST(DesignModel, EveryShippedTemplateReadsWritesAndReadsAgainEqual)
{
    const QStringList files = QDir(templatesDir()).entryList({"*.fr3"});
    // Requiring at least 30 files stops an empty or misplaced directory from passing without
    // checking anything.
    ASSERT_GE(files.size(), 30);
    for (const QString &f : files) {
        SCOPED_TRACE(f.toStdString());
        const ReportTemplate first = readTemplateFile(templatesDir() + f);
        // Reading normalizes the file, and the file itself may differ from what is written. What
        // must hold is that a second parse and write gives the same text as the first write.
        const QByteArray written = first.toXml();
        const ReportTemplate second = ReportTemplate::parse(written, f);
        EXPECT_EQ(second.toXml(), written);
        // Nothing the file says is lost on the way: same bands, objects and variables.
        ASSERT_EQ(second.bands.size(), first.bands.size());
        for (int b = 0; b < first.bands.size(); ++b) {
            ASSERT_EQ(second.bands[b].objects.size(), first.bands[b].objects.size());
            for (int i = 0; i < first.bands[b].objects.size(); ++i) {
                const ReportObject &x = first.bands[b].objects[i], &y = second.bands[b].objects[i];
                // Fields are compared one by one. A field that toXml drops would make both writes
                // agree and still fail here.
                EXPECT_TRUE(x.kind == y.kind && x.rect == y.rect && x.line == y.line && x.text == y.text
                            && x.format == y.format && x.align == y.align && x.fontSize == y.fontSize
                            && x.bold == y.bold && x.frame == y.frame && x.frameWidth == y.frameWidth
                            && x.color == y.color && x.fill == y.fill && x.wrap == y.wrap && x.stretch == y.stretch
                            && x.barcodeType == y.barcodeType && x.showText == y.showText)
                    << "band " << b << " object " << i;
            }
        }
        EXPECT_EQ(second.variables, first.variables);
    }
}

TEST(DesignModel, SaveReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cgjh.fr3");
    ReportTemplate t = ReportTemplate::parse(kBase, "t.fr3");
    // Writing returns an empty string on success.
    ASSERT_EQ(writeTemplateFile(path, t), "");
    EXPECT_EQ(readTemplateFile(path).toXml(), t.toXml());
    // Only the target file may remain in the folder, so the write must leave no temporary file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cgjh.fr3"}); // no temporary file left

    // A folder that cannot be written: the old file stays as it was (root writes anywhere).
    t.title = "改过的";
    // Root ignores directory permissions, so the refusal part is skipped under root.
    if (geteuid() != 0) {
        // With write permission removed from the folder, no new file can be created in it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString refusal = writeTemplateFile(path, t);
        // Write permission is restored before the checks, so a failed expectation still lets the
        // temporary directory be removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(refusal.startsWith("无法保存报表文件：")) << refusal.toStdString();
        EXPECT_EQ(readTemplateFile(path).title, "测试单");
    }
    // The parent of this path is an existing file, so the write must be refused without touching
    // that file.
    const QString refusal = writeTemplateFile(path + "/x.fr3", t); // a "folder" that is a file
    EXPECT_TRUE(refusal.startsWith("无法保存报表文件：")) << refusal.toStdString();
    EXPECT_EQ(readTemplateFile(path).title, "测试单");

    // Missing and malformed files name the file (and the line).
    EXPECT_THROW(readTemplateFile(dir.filePath("none.fr3")), ReportError);
    QFile bad(dir.filePath("bad.fr3"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<report>\n<page width=\"x\"/>\n</report>");
    bad.close();
    try {
        readTemplateFile(bad.fileName());
        ADD_FAILURE();
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains("bad.fr3（第 2 行）")) << e.message().toStdString();
    }
}
